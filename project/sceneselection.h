#pragma once

#include <QObject>

namespace gf
{

// The scene the user has selected in the scene list, or -1. The list view sets it; the
// properties dialog and the scene commands follow it.
class SceneSelection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    int index() const { return m_index; }
    bool isEmpty() const { return m_index < 0; }
    // Selects scene n; a negative n clears the selection.
    void setIndex(int n)
    {
        if (n < 0)
            n = -1;
        if (n == m_index)
            return;
        const int old = m_index;
        m_index = n;
        emit changed(old, n);
    }

signals:
    void changed(int previous, int current);

private:
    int m_index = -1;
};

} // namespace gf
