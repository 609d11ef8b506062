#include "gui/platform/balloon_tip.h"

#include "core/platform/tip_markup.h"
#include "gui/widgets/cjk_fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace yz {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxTextWidth = 520;
constexpr int kMargin = 6;

// Picture 2 of the tip's picture list: a small framed landscape that stands for "this record
// has a picture". It is drawn here so that no image file has to travel with the program.
QImage pictureIcon()
{
    QImage image(20, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    painter.setBrush(QColor(0xcf, 0xe8, 0xff));
    painter.drawRect(QRectF(0.5, 0.5, 19, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf5, 0xb7, 0x00));
    painter.drawEllipse(QPointF(14.5, 5), 2.2, 2.2);
    painter.setBrush(QColor(0x3a, 0x8f, 0x3a));
    const QPointF hills[] = {{1, 15}, {7, 7}, {11, 12}, {14, 9}, {19, 15}};
    painter.drawPolygon(hills, 5);
    return image;
}

} // namespace

// The text view of a balloon: supplies the pictures of the tip's picture list.
class BalloonBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource && name.toString() == tipImageSource(2)) {
            static const QImage icon = pictureIcon();
            return icon;
        }
        return QTextBrowser::loadResource(type, name);
    }
};

// The popped-up balloon: a frameless tool-tip window that never takes the focus.
class BalloonWindow final : public QFrame {
public:
    explicit BalloonWindow(int timeout) : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
        setAutoFillBackground(true);

        browser = new BalloonBrowser(this);
        browser->setObjectName(u"balloonText"_s);
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        browser->setFrameShape(QFrame::NoFrame);
        browser->setFocusPolicy(Qt::NoFocus);
        browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        browser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        browser->viewport()->setAutoFillBackground(false);
        browser->setStyleSheet(u"QTextBrowser { background: transparent; }"_s);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        layout->addWidget(browser);

        timer.setSingleShot(true);
        timer.setInterval(timeout);
        connect(&timer, &QTimer::timeout, this, &QWidget::hide);
    }

    void showAt(const QPoint &point, const QString &html)
    {
        // The same text popped up again (each keystroke that keeps the first hit shows its
        // record again) keeps its layout; only the place and the timeout are renewed.
        const QString fontKey = browser->font().key();
        if (isVisible() && html == m_html && fontKey == m_fontKey) {
            browser->verticalScrollBar()->setValue(0);
        } else {
            m_textSize = layOut(html);
            m_html = html;
            m_fontKey = fontKey;
        }
        const QSize textSize = m_textSize;

        const QScreen *screen = QGuiApplication::screenAt(point);
        if (!screen) {
            screen = QGuiApplication::primaryScreen();
        }
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const int frame = 2 * (kMargin + frameWidth());
        QSize size(textSize.width() + frame, std::min(textSize.height() + frame, available.height() * 2 / 3));
        if (size.height() < textSize.height() + frame) {
            size.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        }
        resize(size);

        // Below and a little right of the point, like a tool tip; above it when there is no room.
        QPoint topLeft = point + QPoint(4, 18);
        if (topLeft.y() + size.height() > available.bottom()) {
            topLeft.setY(point.y() - 8 - size.height());
        }
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), available.top(),
                                std::max(available.top(), available.bottom() - size.height())));
        move(topLeft);
        show();
        timer.start();
    }

    void setTimeout(int milliseconds) { timer.setInterval(milliseconds); }

    BalloonBrowser *browser = nullptr;
    QTimer timer;

private:
    // Puts the text into the view and answers the size it takes.
    QSize layOut(const QString &html)
    {
        // The text view lays its text out to its own width, so the natural width of the text is
        // measured on a separate document, and the view is then told to wrap at exactly that.
        const QFont font = withoutNeedlessShaping(browser->font());
        QTextDocument measure;
        measure.setDefaultFont(font);
        measure.setDocumentMargin(browser->document()->documentMargin());
        measure.addResource(QTextDocument::ImageResource, QUrl(tipImageSource(2)), pictureIcon());
        measure.setHtml(html);
        measure.setTextWidth(-1);
        const qreal ideal = measure.idealWidth();
        const int width = static_cast<int>(std::ceil(std::min<qreal>(ideal, kMaxTextWidth)));
        // Text as narrow as its natural width wraps nowhere: its height is the one just laid
        // out, and only a wider text is laid out again at the width it wraps to.
        if (ideal > width)
            measure.setTextWidth(width);
        browser->setLineWrapMode(QTextEdit::FixedPixelWidth);
        browser->setLineWrapColumnOrWidth(width);
        browser->document()->setDefaultFont(font);
        browser->setHtml(html);
        return QSize(width, static_cast<int>(std::ceil(measure.size().height()))) + QSize(2, 2);
    }

    QString m_html;
    QString m_fontKey;
    QSize m_textSize;

protected:
    // While the mouse is on the balloon the user is reading it or heading for a link.
    void enterEvent(QEnterEvent *event) override
    {
        timer.stop();
        QFrame::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        timer.start();
        QFrame::leaveEvent(event);
    }
};

QString balloonHtml(const QString &markup, int option)
{
    QString body;
    if (option == 3) {
        qsizetype end = markup.indexOf(u'\n');
        const qsizetype next = end < 0 ? markup.size() : end + 1;
        if (end > 0 && markup[end - 1] == u'\r') {
            --end;
        }
        const QString firstLine = markup.left(end < 0 ? markup.size() : end);
        body = u"<b>"_s + tipMarkupToHtml(firstLine) + u"</b>"_s;
        if (next < markup.size()) {
            body += u"<br/>"_s + tipMarkupToHtml(QStringView(markup).mid(next));
        }
    } else {
        body = tipMarkupToHtml(markup);
    }
    // "<qt>" makes every tool-tip widget take it as rich text, even a text without tags.
    return u"<qt>"_s + body + u"</qt>"_s;
}

BalloonTip::BalloonTip(QObject *parent) : QObject(parent)
{
}

BalloonTip::~BalloonTip()
{
    // The window's own teardown sends events; none may reach the filter, which would look at
    // a window already half destroyed.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
    delete m_window.data();
}

void BalloonTip::attachHoverTip(QWidget *control, const QString &text, int option)
{
    if (!control) {
        return;
    }
    if (!m_hoverTips.contains(control)) {
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this, control] { m_hoverTips.remove(control); });
    }
    m_hoverTips.insert(control, {text, option});
}

void BalloonTip::popUp(const QPoint &globalPos, const QString &markup, int option)
{
    if (!mayShow()) {
        hide();
        return;
    }
    if (!m_window) {
        m_window = new BalloonWindow(m_timeout);
        connect(m_window->browser, &QTextBrowser::anchorClicked, this,
                [this](const QUrl &url) { onLink(url.toString(QUrl::FullyEncoded)); });
    }
    m_shownMarkup = markup;
    m_window->showAt(globalPos, balloonHtml(markup, option));
    qApp->installEventFilter(this);
}

void BalloonTip::hide()
{
    if (m_window) {
        m_window->timer.stop();
        m_window->hide();
    }
    m_shownMarkup.clear();
    qApp->removeEventFilter(this);
}

void BalloonTip::setShowQuery(std::function<bool()> query)
{
    m_showQuery = std::move(query);
}

void BalloonTip::setTimeout(int milliseconds)
{
    m_timeout = milliseconds;
    if (m_window) {
        m_window->setTimeout(milliseconds);
    }
}

QString BalloonTip::hoverText(QWidget *control) const
{
    return m_hoverTips.value(control).text;
}

int BalloonTip::hoverOption(QWidget *control) const
{
    return m_hoverTips.value(control, HoverTip{QString(), -1}).option;
}

bool BalloonTip::isShowing() const
{
    return m_window && m_window->isVisible();
}

QString BalloonTip::shownMarkup() const
{
    return isShowing() ? m_shownMarkup : QString();
}

QWidget *BalloonTip::balloonWidget() const
{
    return m_window.data();
}

bool BalloonTip::mayShow() const
{
    return !m_showQuery || m_showQuery();
}

void BalloonTip::onLink(const QString &link)
{
    const QString eventName = tipEventFromLink(link);
    if (!eventName.isNull()) {
        emit linkClicked(eventName);
    }
}

bool BalloonTip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *control = qobject_cast<QWidget *>(watched);
        const auto tip = control ? m_hoverTips.constFind(control) : m_hoverTips.constEnd();
        if (tip != m_hoverTips.constEnd()) {
            if (mayShow() && !tip->text.isEmpty()) {
                const auto *help = static_cast<QHelpEvent *>(event);
                QToolTip::showText(help->globalPos(), balloonHtml(tip->text, tip->option), control);
            } else {
                QToolTip::hideText();
            }
            return true;
        }
        return false;
    }
    // While a balloon is up: Esc or a click anywhere else takes it away.
    if (isShowing()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            hide();
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() != m_window.data()) {
                hide();
            }
        }
    }
    return false;
}

} // namespace yz
