#pragma once
// A restaurant operational report as the backend's "data" answers it: every required section
// with one row of a text, a money and a number column, three servers (one id repeated), a
// warning and a comparison. Tests spoil one member at a time.

#include "foundation/utils/json.h"

namespace kelvra::test {

Json operationalReportSection(const char *id);
Json operationalReportAnswer();

} // namespace kelvra::test
