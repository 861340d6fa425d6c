#pragma once
// The roll widths live with the records that store them.

#include "data/models/printing/paper_width.h"
