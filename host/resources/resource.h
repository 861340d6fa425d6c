#pragma once
// Resource ids shared by kelvra_pos.rc and the code that loads them.

#define IDI_APP_ICON 101
