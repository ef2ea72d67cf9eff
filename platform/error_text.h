// The text of the error box.
#pragma once

#include <string>

#include "lead_bytes.h"

/// `message` with a closing period, unless it is empty or its last whole
/// character is no greater than '.' (a period, '!', ')', ',', '-', a
/// space...).
std::string WithClosingPeriod(const std::string& message, const LeadBytes& leads);
