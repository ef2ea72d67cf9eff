// The format a style key of the output view stands for on a palette.
#pragma once

#include <QPalette>
#include <QTextCharFormat>

#include "style_key.h"

/// The format of text of `key` on `palette`: colours that keep their
/// contrast with the view's background, bold and the like.
QTextCharFormat FormatOf(StyleKey key, const QPalette& palette);
