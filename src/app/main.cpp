#include "app/Artwork.h"
#include "app/QDV.h"
#include "model/Portfolio.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrivel"));
    // Every window, the About box included, carries the program's icon.
    QApplication::setWindowIcon(qdv::art::windowIcon());
    // The modeless results table may outlive nothing: Quit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    qdv::Portfolio portfolio;
    qdv::QDV window(portfolio);
    QObject::connect(&window, &qdv::QDV::quitConfirmed, &app, &QApplication::quit);
    window.load();
    window.show();
    return app.exec();
}
