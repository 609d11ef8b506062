#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace yz {

class BalloonWindow;

// The balloon-tip component of a window: hover help registered per control, and balloons popped
// up at a screen point that show tip markup (see tip_markup.h) with links.
//
// Presentation: option -1 shows the text as it is. Option 3 sets the first line in bold, as a
// heading over the rest. A popped-up balloon stays until the user presses Esc, clicks outside
// it, another balloon replaces it, or it has been shown for ten seconds without the mouse on it.
// It never takes the keyboard focus, so typing in the window goes on while it is shown.
class BalloonTip : public QObject {
    Q_OBJECT

public:
    explicit BalloonTip(QObject *parent = nullptr);
    ~BalloonTip() override;

    // Shows `text` while the mouse rests on `control`. Registering again replaces the text.
    void attachHoverTip(QWidget *control, const QString &text, int option = -1);

    // Shows `markup` in a balloon at the screen point `globalPos`, replacing any balloon of this
    // component; when the show query says no, nothing is shown (and a shown balloon goes away).
    void popUp(const QPoint &globalPos, const QString &markup, int option = -1);

    // Takes the popped-up balloon away.
    void hide();

    // Asked before any balloon of this component is shown, hover help included. Unset, every
    // balloon is shown.
    void setShowQuery(std::function<bool()> query);

    // How long a popped-up balloon stays without the mouse on it.
    void setTimeout(int milliseconds);

    // The registered hover text and option of a control; empty and -1 when it has none.
    QString hoverText(QWidget *control) const;
    int hoverOption(QWidget *control) const;

    bool isShowing() const;
    // The markup of the shown balloon; empty when none is shown.
    QString shownMarkup() const;
    // The balloon's window, once one has been popped up.
    QWidget *balloonWidget() const;

signals:
    // The user clicked a link of the shown balloon; the name is the link's event attribute.
    void linkClicked(const QString &eventName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HoverTip {
        QString text;
        int option = -1;
    };

    bool mayShow() const;
    void onLink(const QString &link);

    QHash<QWidget *, HoverTip> m_hoverTips;
    std::function<bool()> m_showQuery;
    QPointer<BalloonWindow> m_window;
    QString m_shownMarkup;
    int m_timeout = 10000;
};

// The markup converted for display with the given presentation option.
QString balloonHtml(const QString &markup, int option);

} // namespace yz
