// A path shortened to a width for a label: the middle of its folder gives
// way to an ellipsis first, so that the file name, the part that matters,
// stays whole while it fits at all.
#pragma once

#include <QFontMetrics>
#include <QString>

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);
