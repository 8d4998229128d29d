#pragma once

#include <QDialog>

// The help window: QdvHlp.txt from the working folder in a scrollable box.

namespace qdv {

class AnzDat : public QDialog {
    Q_OBJECT
public:
    explicit AnzDat(QWidget* parent = nullptr);
};

} // namespace qdv
