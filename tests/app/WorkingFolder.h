// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary working folder for the lifetime of the object; the old
// working folder comes back afterwards, also when a test fails early.

namespace qdv::test {

class WorkingFolder {
public:
    WorkingFolder() : m_previous(QDir::currentPath()) {
        m_ok = m_dir.isValid() && QDir::setCurrent(m_dir.path());
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace qdv::test
