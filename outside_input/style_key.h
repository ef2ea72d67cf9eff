// How a piece of the output view's text is drawn, named by one number: the
// role of the text (a heading, a note, a closing line, the assembler's own
// words), and for the assembler's words their terminal style and stream.
// The number is what the view keeps; the colours are chosen from it again
// whenever the palette changes. Plain C++, so that it is tested without Qt.
#pragma once

#include <cstdint>

#include "terminal_lines.h"

enum class TextRole : std::uint8_t { Span, Heading, Note, Done, Failed };

using StyleKey = std::uint64_t;

StyleKey KeyOf(TextRole role, const TerminalStyle& style = TerminalStyle(), bool errorStream = false);
TextRole RoleOf(StyleKey key);
TerminalStyle StyleOf(StyleKey key);
bool ErrorStreamOf(StyleKey key);
