#include "app/StartupCommands.h"

#include "app/QDV.h"
#include "files/FileCommands.h"

#include <QPointer>
#include <QTimer>

namespace qdv {

void startUp(QDV& window, const QString& file) {
    window.load();
    window.show();
    if (file.isEmpty())
        return;
    QPointer<QDV> guard(&window);
    QTimer::singleShot(0, &window, [guard, file] {
        if (guard)
            guard->fileCommands()->loadFile(file);
    });
}

void compareAtStart(QDV& window, const QStringList& files) {
    if (files.isEmpty())
        return;
    QPointer<QDV> guard(&window);
    QTimer::singleShot(0, &window, [guard, files] {
        if (guard)
            guard->compareFiles(files);
    });
}

} // namespace qdv
