#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <QString>

namespace yz {

// One key combination taken for the whole desktop, so it works while another program has the
// focus. Qt has no such thing; on X11 the key is grabbed on the root window and its presses
// are picked out of the native events. Elsewhere (Wayland, offscreen) registering fails and
// says why.
class GlobalHotkey final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotkey(QObject *parent = nullptr);
    ~GlobalHotkey() override;

    // Takes `keys` (one combination: Ctrl, Alt, Shift, Meta and one key). False, with
    // error() saying why, when the desktop refuses it or has no such thing.
    bool registerKeys(const QKeySequence &keys);
    void unregister();
    bool isRegistered() const { return m_registered; }
    QString error() const { return m_error; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void activated();

private:
    bool m_registered = false;
    QString m_error;
    quint32 m_keycode = 0;
    quint16 m_modifiers = 0;
};

} // namespace yz
