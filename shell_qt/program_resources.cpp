// The resources compiled into the program: translation, form, icon.
#include "program_resources.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QtGlobal>

// In the global namespace, as the declaration it makes must be.
static bool InitResources() {
    Q_INIT_RESOURCE(zelq_conv);
    return true;
}

void LoadProgramResources() {
    static const bool loaded = InitResources();
    (void)loaded;
}

QIcon ProgramIcon() {
    LoadProgramResources();
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString& size : icons.entryList(QDir::Files)) icon.addFile(icons.filePath(size));
    return icon;
}

FormObject WindowDescription() {
    LoadProgramResources();
    QFile file(QStringLiteral(":/main_window.form"));
    file.open(QIODevice::ReadOnly);
    return ParseFormDescription(file.readAll().toStdString());
}

QString ProgramName() {
    static const QString name = QString::fromStdString(WindowDescription().Value("Caption"));
    return name;
}
