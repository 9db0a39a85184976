#include "core/document.h"

Document g_document = {};
