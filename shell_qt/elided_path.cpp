// A long path shortened in its middle, to fit the label.
#include "elided_path.h"

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width) return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    const QString folder = path.left(slash + 1);
    const int nameWidth = metrics.horizontalAdvance(name);
    const int ellipsisWidth = metrics.horizontalAdvance(QString(QChar(0x2026)));
    if (slash >= 0 && nameWidth + ellipsisWidth <= width) {
        // The folder's start and end stay around the ellipsis where they fit.
        QString shortened = metrics.elidedText(folder, Qt::ElideMiddle, width - nameWidth);
        if (shortened.isEmpty()) shortened = QChar(0x2026);
        return shortened + name;
    }
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}
