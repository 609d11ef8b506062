/*
 * Grabs one key combination on the X11 root window and turns its presses into the activated()
 * signal. registerKeys() translates the Qt key to a keysym, the keysym to a keycode and the Qt
 * modifiers to an X mask, then grabs that pair once per lock-key state. The stored keycode and
 * mask are used again later: nativeEventFilter() compares presses against them, and unregister()
 * needs the same values to release the grabs.
 */
#include "gui/platform/global_hotkey.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace yz {

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : 0;
}

// The X keysym of a Qt key: letters and digits are their lower-case Latin-1 codes, the
// function keys sit at 0xffbe on.
quint32 keysymOf(int key)
{
    // Qt's letter codes are the upper-case ones, so they are moved onto 'a': Key_C gives 2 + 97 =
    // 99, 'c'. Digits need no change, and F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key - Qt::Key_A + 'a');
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint32(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return quint32(0xffbe + (key - Qt::Key_F1));
    // 0 means the key is not supported; registerKeys() then skips the keycode lookup.
    return 0;
}

// The first keycode whose keyboard mapping holds `keysym`.
quint32 keycodeOf(xcb_connection_t *connection, quint32 keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    // X keycodes lie between 8 and 255, so the count is at most 248 and fits the quint8 of the
    // request.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_cookie_t cookie =
        xcb_get_keyboard_mapping(connection, xcb_keycode_t(first), quint8(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int i = 0; i < perCode; ++i) {
            // The table is flat, with perCode keysyms for each keycode. With first = 8 and perCode
            // = 7, index 21 belongs to code 3, which is keycode 11.
            if (syms[code * perCode + i] == keysym)
                return quint32(first + code);
        }
    }
    return 0;
}

// Caps Lock and Num Lock change the state a press arrives with; the key is grabbed with each
// of them as well.
constexpr quint16 LockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

} // namespace

GlobalHotkey::GlobalHotkey(QObject *parent) : QObject(parent)
{
}

GlobalHotkey::~GlobalHotkey()
{
    unregister();
}

bool GlobalHotkey::registerKeys(const QKeySequence &keys)
{
    // This must come before m_keycode and m_modifiers are overwritten, since releasing the old
    // grabs needs the old values. It also means that a failed call leaves no combination
    // registered.
    unregister();
    xcb_connection_t *connection = x11Connection();
    if (!connection) {
        m_error = QStringLiteral("当前桌面（%1）不支持全局快捷键").arg(QGuiApplication::platformName());
        return false;
    }
    // Refuses an empty sequence as well as one of several successive combinations.
    if (keys.count() != 1) {
        m_error = QStringLiteral("快捷键无效");
        return false;
    }
    const QKeyCombination combination = keys[0];
    const quint32 keysym = keysymOf(combination.key());
    // No real keycode is 0, so one test below covers both an unsupported key and one missing from
    // the keyboard mapping.
    m_keycode = keysym ? keycodeOf(connection, keysym) : 0;
    if (m_keycode == 0) {
        m_error = QStringLiteral("键盘上没有这个键");
        return false;
    }
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    m_modifiers = 0;
    if (modifiers & Qt::ControlModifier)
        m_modifiers |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        m_modifiers |= XCB_MOD_MASK_1;
    if (modifiers & Qt::ShiftModifier)
        m_modifiers |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::MetaModifier)
        m_modifiers |= XCB_MOD_MASK_4;
    const xcb_window_t root = rootWindow(connection);
    bool taken = true;
    for (const quint16 lock : LockVariants) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, root, quint16(m_modifiers | lock),
                                                              xcb_keycode_t(m_keycode), XCB_GRAB_MODE_ASYNC,
                                                              XCB_GRAB_MODE_ASYNC);
        // Waits for the server's answer to this grab, so a refusal is known here and not reported
        // later as an event.
        if (xcb_generic_error_t *failure = xcb_request_check(connection, cookie)) {
            std::free(failure);
            taken = false;
        }
    }
    // One refused variant fails the whole registration, as the hotkey would otherwise depend on
    // the lock keys. Ungrabbing releases only this client's own grabs, so running through all the
    // variants does not disturb another program's.
    if (!taken) {
        for (const quint16 lock : LockVariants)
            xcb_ungrab_key(connection, xcb_keycode_t(m_keycode), root, quint16(m_modifiers | lock));
        xcb_flush(connection);
        m_error = QStringLiteral("按键已被其他程序占用");
        return false;
    }
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_registered = true;
    m_error.clear();
    return true;
}

void GlobalHotkey::unregister()
{
    if (!m_registered)
        return;
    m_registered = false;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t *connection = x11Connection()) {
        const xcb_window_t root = rootWindow(connection);
        for (const quint16 lock : LockVariants)
            xcb_ungrab_key(connection, xcb_keycode_t(m_keycode), root, quint16(m_modifiers | lock));
        xcb_flush(connection);
    }
}

bool GlobalHotkey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_registered || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client; the low seven bits hold the type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    // Leaves out the lock bits, so Ctrl with Num Lock on arrives as 0x14 and still compares as
    // 0x04.
    constexpr quint16 Relevant = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;
    if (press->detail != m_keycode || (press->state & Relevant) != m_modifiers)
        return false;
    emit activated();
    // True ends Qt's handling of this press.
    return true;
}

} // namespace yz
