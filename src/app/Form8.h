// SPDX-License-Identifier: MIT
// Form8: the About box.
#pragma once

#include "ui/FixedDialog.h"

class QPushButton;

// The About box: product name, version, credits and pictures. "&Okee Dokee"
// is the default button and the only way out.

namespace qdv::app {

class Form8 : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit Form8(QWidget* parent = nullptr);

private:
    QPushButton* m_ok = nullptr;
};

} // namespace qdv::app
