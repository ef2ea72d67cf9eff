#include "dropped_names.h"

#include <QMimeData>
#include <QUrl>

std::vector<ExactName> DroppedNames(const QMimeData& data) {
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    if (!list.isEmpty())
        return NamesOfUriList(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
    std::vector<ExactName> names;
    for (const QUrl& url : data.urls()) {
        const QByteArray encoded = url.toEncoded();
        names.push_back(NameOfUrl(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size()))));
    }
    return names;
}
