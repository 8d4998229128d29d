#include "app/AnzDat.h"

namespace qdv {

AnzDat::AnzDat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AnzDat"));
    setWindowTitle(QStringLiteral("Help"));
}

} // namespace qdv
