#include "dropped_names.h"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace {

bool IsLocalHost(const QByteArray& host) {
    return host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0 ||
           host == QSysInfo::machineHostName().toUtf8();
}

ExactName NoName(const QByteArray& url) { return {url.toStdString(), false}; }

}  // namespace

ExactName NameOfUrl(const QByteArray& url) {
    if (url.left(5).toLower() != "file:") return NoName(url);  // the scheme in any case
    QByteArray rest = url.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0 || !IsLocalHost(rest.mid(2, slash - 2))) return NoName(url);
        rest = rest.mid(slash);
    }
    // A query or fragment has no place in a file's name: its '?' and '#'
    // would have been encoded.
    if (!rest.startsWith('/') || rest.contains('?') || rest.contains('#')) return NoName(url);
    const QByteArray path = QByteArray::fromPercentEncoding(rest);
    if (path.contains('\0')) return NoName(url);
    return {path.toStdString(), true};
}

std::vector<ExactName> NamesOfUriList(const QByteArray& list) {
    std::vector<ExactName> names;
    for (QByteArray line : list.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        names.push_back(NameOfUrl(line));
    }
    return names;
}

std::vector<ExactName> DroppedNames(const QMimeData& data) {
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    if (!list.isEmpty()) return NamesOfUriList(list);
    std::vector<ExactName> names;
    for (const QUrl& url : data.urls()) names.push_back(NameOfUrl(url.toEncoded()));
    return names;
}
