// The file names a drop or a paste brings, exact or refused.
#include "dropped_names.h"

#include <QMimeData>
#include <QUrl>

namespace {

std::string_view ViewOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

std::vector<ExactName> DroppedNames(const QMimeData& data) {
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    if (!list.isEmpty()) return NamesOfUriList(ViewOf(list));
    std::vector<ExactName> names;
    for (const QUrl& url : data.urls()) names.push_back(NameOfUrl(ViewOf(url.toEncoded())));
    return names;
}

std::vector<ExactName> PastedNames(const QMimeData& data) {
    std::vector<ExactName> names;
    for (const char* format : {"text/uri-list", "application/x-kde4-urilist"}) {
        names = NamesOfUriList(ViewOf(data.data(QString::fromLatin1(format))));
        if (!names.empty()) return names;
    }
    const QByteArray gnome = data.data(QStringLiteral("x-special/gnome-copied-files"));
    const qsizetype firstLineEnd = gnome.indexOf('\n');
    if (firstLineEnd >= 0) names = NamesOfUriList(ViewOf(gnome.mid(firstLineEnd + 1)));
    if (!names.empty()) return names;
    return {{data.text().toStdString(), false}};
}
