#pragma once

// Everything that a screen's declaration is written with. docs/screens.md shows how.

#include "framework/controls/button.h"
#include "framework/controls/custom_fields.h"
#include "framework/controls/field.h"
#include "framework/controls/layout.h"
#include "framework/controls/lines.h"
#include "framework/controls/picture.h"
#include "framework/controls/references.h"
#include "framework/screens/code_list.h"
#include "framework/screens/dialog.h"
#include "framework/screens/lookups.h"
#include "framework/screens/record_screen.h"
#include "framework/screens/report_dialog.h"
#include "framework/screens/settings_page.h"
#include "schema/schema.h"
