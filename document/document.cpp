/*
 * Defines the one document record shared across the program, initially empty.
 */
#include "document/document.h"

Document g_document = {};
