// The file names a drop or a paste brings, exact or refused.
#include "dropped_names.h"

#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <optional>

#include "program_file.h"

namespace {

std::string_view ViewOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// One line of copied text as a file's name: an absolute path or a file
// URL naming a file that is there, as written or without the blanks a
// terminal's selection brings around it.
std::optional<ExactName> NameOfLine(const QString& line) {
    for (const QString& text : {line, line.trimmed()}) {
        const QByteArray bytes = QFile::encodeName(text);
        const ExactName name = bytes.startsWith("file:") ? NameOfUrl(ViewOf(bytes)) : ExactName{bytes.toStdString()};
        if (name.exact && !name.path.empty() && name.path.front() == '/' && IsRegularFile(name.path)) return name;
    }
    return std::nullopt;
}

// Text copied from a terminal or an editor: one name a line, blank lines
// passed over; none unless every line names a file.
std::vector<ExactName> NamesOfText(const QString& text) {
    std::vector<ExactName> names;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r?\\n")))) {
        if (line.trimmed().isEmpty()) continue;
        std::optional<ExactName> name = NameOfLine(line);
        if (!name) return {};
        names.push_back(std::move(*name));
    }
    return names;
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
    return NamesOfText(data.text());
}
