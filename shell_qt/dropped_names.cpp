#include "dropped_names.h"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <cstring>
#include <optional>

namespace {

bool IsLocalHost(const QByteArray& host) {
    return host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0 ||
           host == QSysInfo::machineHostName().toUtf8();
}

ExactName NoName(const QByteArray& url) { return {url.toStdString(), false}; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A byte a URL's path may hold as it is: unreserved, a sub-delimiter, ':',
// '@' or '/'.
bool IsPathCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr);
}

// The bytes of a URL's path, or none when it does not decode strictly: a
// '%' not followed by two hex digits, or a byte a path may not hold. A lax
// decoding would make up the bytes of another file's name.
std::optional<QByteArray> StrictlyDecoded(const QByteArray& path) {
    QByteArray bytes;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c != '%') {
            if (!IsPathCharacter(c)) return std::nullopt;
            bytes += c;
            continue;
        }
        const int high = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(path[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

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
    // would have been encoded, and are no path characters.
    if (!rest.startsWith('/')) return NoName(url);
    const std::optional<QByteArray> path = StrictlyDecoded(rest);
    if (!path || path->contains('\0')) return NoName(url);
    return {path->toStdString(), true};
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
