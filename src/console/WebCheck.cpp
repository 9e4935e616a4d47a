/*
 * Shows a clip's real web page, or its pop-up, in a modal sheet and plays the clip once the
 * operator confirms. The constructor claims the preview slot of the desk's WebPages, whose
 * callback brings a new pop-up to the front; refresh() then puts the chosen view on the surface
 * and a repeating clock task keeps the confirm button current. Closing by any route runs leave(),
 * which returns the surface's page, the guest control and the preview slot. confirm() closes the
 * sheet before it plays, so all of that is given back first.
 */
#include "console/WebCheck.h"

#include "controller/Desk.h"
#include "controller/DeskRemote.h"
#include "kit/SegmentedPicker.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"
#include "web/WebPagePool.h"
#include "web/WebSurface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Black, with its content fitted in at an aspect ratio, centred, and a
// cover of the same place above it.
class AspectBox final : public QWidget {
  public:
    // Takes both widgets as children, which also gives them an owner. The cover is raised because
    // the two share one rectangle and it must hide the content when shown.
    AspectBox(QWidget* content, QWidget* cover, double aspect, QWidget* parent)
        : QWidget(parent), content_(content), cover_(cover), aspect_(aspect) {
        setObjectName(QStringLiteral("webCheckPage"));
        Theme::paintSurface(this, Qt::black);
        content_->setParent(this);
        cover_->setParent(this);
        cover_->raise();
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QSize room = size();
        // Takes the full width unless the height is the tighter limit. At aspect 2, a room of 800
        // by 300 gives 600 by 300 with 100 free on each side; 600 by 400 gives 600 by 300 with 50
        // above and below.
        const double width = std::min<double>(room.width(), room.height() * aspect_);
        const double height = width / aspect_;
        const QRect place(int((room.width() - width) / 2), int((room.height() - height) / 2), int(width), int(height));
        content_->setGeometry(place);
        cover_->setGeometry(place);
    }

  private:
    QWidget* content_;
    QWidget* cover_;
    double aspect_;
};

}  // namespace

WebCheck::WebCheck(Desk& desk, Target target, QWidget* parent)
    : QDialog(parent), desk_(desk), target_(std::move(target)) {
    setObjectName(QStringLiteral("webCheck"));
    setWindowTitle(QStringLiteral("网页检查"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(810, 540);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(18, 18, 18, 18);
    rows->setSpacing(12);

    auto* header = new QHBoxLayout;
    title_ = new SymbolText(Theme::TextStyle::headline, QFont::DemiBold, this);
    title_->setObjectName(QStringLiteral("webCheckTitle"));
    title_->set(QStringLiteral("eye"),
                desk_.phoneRemote().isPhonePreview(target_) ? QStringLiteral("手机待播 · 可在手机核对并切出")
                                                            : QStringLiteral("仅本机 · 确认宾客画面"),
                Qt::white);
    header->addWidget(title_);
    header->addStretch(1);
    picker_ = new SegmentedPicker(QStringLiteral("webCheckPicker"), QStringLiteral("原网页"),
                                  QStringLiteral("大屏子页"), true, 225, this);
    picker_->setAccessibleName(QStringLiteral("操作"));
    connect(picker_, &SegmentedPicker::chosen, this, &WebCheck::setOriginal);
    header->addWidget(picker_);
    closeChild_ = new QPushButton(QStringLiteral("关子页"), this);
    closeChild_->setObjectName(QStringLiteral("webCheckCloseChild"));
    connect(closeChild_, &QPushButton::clicked, this, [this] { desk_.webPages.closeGuest(target_.clip.id); });
    header->addWidget(closeChild_);
    auto* reload = new QPushButton(QStringLiteral("重载"), this);
    reload->setObjectName(QStringLiteral("webCheckReload"));
    connect(reload, &QPushButton::clicked, this, [this] {
        // The view is looked up at the click, so this reloads whichever page is shown then, and
        // does nothing if that page has no view.
        if (QWebEngineView* page = WebPagePool::view(shownView())) page->reload();
    });
    header->addWidget(reload);
    rows->addLayout(header);

    surface_ = new WebSurface;
    surface_->setObjectName(QStringLiteral("webCheckSurface"));
    surface_->setInteractive(true);
    // Modal over the console: the console's own pictures get the page back when the sheet goes.
    surface_->setKeepsPage(true);
    // A page that failed to load shows why in its place, not the white of a page never drawn.
    failure_ = new QLabel(this);
    failure_->setObjectName(QStringLiteral("webCheckFailure"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setWordWrap(true);
    failure_->setFont(Theme::font(Theme::TextStyle::headline));
    failure_->setStyleSheet(QStringLiteral("background:black;color:white;padding:24px;"));
    failure_->hide();
    rows->addWidget(new AspectBox(surface_, failure_, desk_.outputAspect(), this), 1);

    auto* footer = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("先完成登录或进入大屏，核对当前页面。网页媒体默认暂停。"), this);
    note->setObjectName(QStringLiteral("webCheckNote"));
    note->setFont(Theme::font(Theme::TextStyle::callout));
    note->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    footer->addWidget(note);
    footer->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("webCheckCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    confirm_ = new QPushButton(this);
    confirm_->setObjectName(QStringLiteral("webCheckConfirm"));
    confirm_->setDefault(true);
    confirm_->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border-radius:5px;padding:4px 12px;}"
                                           "QPushButton:disabled{background:%3;color:%4;}")
                                .arg(Theme::css(Theme::accent()), Theme::css(Theme::deskBase()),
                                     Theme::css(Theme::deskRaised()), Theme::css(Theme::secondaryText())));
    connect(confirm_, &QPushButton::clicked, this, &WebCheck::confirm);
    footer->addWidget(confirm_);
    rows->addLayout(footer);

    // From now on the checked clip may open pop-ups although it is not live.
    WebPages& pages = desk_.webPages;
    pages.previewOriginal = false;
    pages.previewID = target_.clip.id;
    child_ = pages.guest(target_.clip.id);
    // The callback is stored outside the sheet, so it holds a QPointer and does nothing once the
    // sheet is gone. A new pop-up replaces the old one and is shown at once, even if the operator
    // had chosen the own page.
    pages.previewChanged = [self = QPointer(this)](QObject* view) {
        if (!self) return;
        self->child_ = view;
        self->setOriginal(false);
    };
    // The destructor calls leave() too, for a sheet deleted without finishing; left_ makes the
    // second call harmless.
    connect(this, &QDialog::finished, this, &WebCheck::leave);
    refresh();
    scheduleConfirm();
}

WebCheck::~WebCheck() {
    leave();
}

QObject* WebCheck::shownView() {
    // child_ becomes null by itself when the pop-up is destroyed, so the sheet then falls back to
    // the clip's own page.
    if (original_ || !child_) return desk_.webPages.page(target_.clip);
    return child_.data();
}

void WebCheck::refresh() {
    const bool child = !child_.isNull();
    picker_->setVisible(child);
    picker_->setValue(original_);
    closeChild_->setVisible(child);
    QObject* shown = shownView();
    // Comes before showPage() so that the guest side has been switched over by the time this
    // surface asks for the view.
    operateGuestPage(shown);
    surface_->showPage(WebPagePool::view(shown), desk_.webViewport());
    refreshConfirm();
}

// The guests see the live clip's pop-up itself only while the console works
// on the clip's own page; while this sheet works on the pop-up they see its
// mirror instead, as when the console operates it.
void WebCheck::operateGuestPage(QObject* shown) {
    // Does nothing if the console already operates the pop-up. The borrowed page is therefore
    // recorded only when this sheet made the switch, and leave() undoes no one else's.
    if (!shown || shown != desk_.guestPage->data() || desk_.operatingGuest) return;
    borrowedGuestPage_ = shown;
    desk_.selectWebControl(true);
}

void WebCheck::refreshConfirm() {
    const std::optional<QString> failure = desk_.webPages.failure(shownView());
    failure_->setText(failure.value_or(QString()));
    failure_->setVisible(failure.has_value());
    const bool child = !child_.isNull();
    confirm_->setText(child ? QStringLiteral("只投大屏子页") : QStringLiteral("只投本页"));
    // With a pop-up open, the own page can be looked at but not confirmed: the take would show the
    // front view, which is the pop-up. confirm() checks the same rule again.
    confirm_->setEnabled(!(original_ && child) && desk_.webPages.ready(shownView()));
}

// The button is looked at again on the clock, not on the page's events: a
// page that finished loading becomes confirmable at the next tick.
void WebCheck::scheduleConfirm() {
    // Each run arms the next one, and tick_ holds the newest task, so cancelling it in leave()
    // ends the chain.
    tick_ = desk_.clock().after(confirmSeconds, this, [this] {
        refreshConfirm();
        scheduleConfirm();
    });
}

void WebCheck::setOriginal(bool original) {
    original_ = original;
    // Another sheet may have claimed the preview since; its setting is then left as it is.
    if (desk_.webPages.previewID == target_.clip.id) desk_.webPages.previewOriginal = original;
    refresh();
}

void WebCheck::confirm() {
    WebPages& pages = desk_.webPages;
    QObject* shown = shownView();
    // The button's state can be one tick old, so readiness is checked again at the click.
    if (!pages.ready(shown)) return;
    // The front view must still be the one on the sheet: a pop-up opened or
    // closed since the last look leaves the sheet open.
    QObject* front = pages.guest(target_.clip.id);
    if (!front) front = pages.pageFor(target_.clip.id);
    if (shown != front) return;
    // Copied to locals because accept() ends the sheet; nothing after it may rely on this object.
    Desk& desk = desk_;
    const Target target = target_;
    // Emits finished, which runs leave() before play() starts, so the take finds the preview slot
    // and the page already released.
    accept();
    desk.play(target.clip, target.project, PlayOptions{.cue = target.cue, .approved = true});
}

void WebCheck::leave() {
    if (left_) return;
    left_ = true;
    tick_.cancel();
    surface_->showPage(nullptr, desk_.webViewport());
    // Control goes back only if the borrowed pop-up is still the guests' page and is still being
    // operated; a change made meanwhile stands.
    if (borrowedGuestPage_ && borrowedGuestPage_ == desk_.guestPage->data() && desk_.operatingGuest)
        desk_.selectWebControl(false);
    WebPages& pages = desk_.webPages;
    // Clearing the slot after another clip's sheet has claimed it would remove that sheet's
    // callback and its right to pop-ups.
    if (pages.previewID != target_.clip.id) return;
    pages.previewChanged = nullptr;
    pages.previewID = std::nullopt;
    pages.previewOriginal = false;
}
