#include "console/ConsoleRig.h"
#include "kit/FittedLabel.h"
#include "library/Cue.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// What a button, menu entry or tab draws of its text: "&&" is one "&", and a
// single "&" marks a shortcut and is not drawn.
QString drawnTitle(const QString& text) {
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        drawn += text[i];
    }
    return drawn;
}

// What a label draws: its text as it is, unless it would be read as markup;
// a label that cuts a long text to its room shows the whole text as its tooltip.
QString drawnLabel(const QLabel& label) {
    const bool markup =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    const auto* fitted = qobject_cast<const FittedLabel*>(&label);
    const QString text = fitted && !fitted->toolTip().isEmpty() ? fitted->toolTip() : label.text();
    return markup ? QStringLiteral("(markup) ") + text : text;
}

}  // namespace

// Names, file names and device names show exactly as typed wherever the
// console puts them on a button, a label or a menu entry: "&" included.
class TypedTextTest : public QObject {
    Q_OBJECT

    static inline const QString typed = QStringLiteral("张&<i>李");

  private slots:
    void typedTextShowsAsTyped_data() {
        QTest::addColumn<QString>("place");  // "menu/object" for a menu entry, else a widget's object name
        QTest::addColumn<QString>("expected");
        QTest::newRow("header's project button") << "projectMenu" << typed;
        QTest::newRow("project menu entry") << "projectMenuItems/project.0" << typed;
        QTest::newRow("project strip card") << "projectName" << typed;
        QTest::newRow("sound strip's restore button")
            << "retrySound" << QStringLiteral("用「") + typed + QStringLiteral("」恢复原声");
        QTest::newRow("home picture menu entry") << "homeMenuItems/homeChoice" << typed;
        QTest::newRow("running order's add menu entry") << "addCueMenuItems/addCueClip" << typed;
        QTest::newRow("card title") << "tileTitle" << typed;
        QTest::newRow("standby title") << "takeTitle" << typed;
        QTest::newRow("transport title") << "footerTitle" << typed;
    }
    void typedTextShowsAsTyped() {
        QFETCH(QString, place);
        QFETCH(QString, expected);
        ConsoleRig rig([](ConsoleRig& r) {
            Desk& desk = *r.desk;
            desk.library.modify([](LibraryState& state) { state.projects.first().name = typed; });
            r.addProject(QStringLiteral("另一场"), false);
            desk.outputName = typed;
            desk.soundHold = QStringLiteral("声音输出待确认，播放位置已保留。");
            const Clip photo = r.goLive(Clip{.url = r.file("photo.jpg"), .label = typed});
            desk.staged = Target{.project = r.projectID(), .clip = photo, .cue = Cue{.name = typed}};
        });
        rig.console->change([](ConsoleState& state) { state.shelf = Shelf::image; });
        rig.settle();
        if (place.contains('/')) {
            auto* menu = rig.find<QMenu>(place.section('/', 0, 0));
            QVERIFY(menu);
            emit menu->aboutToShow();
            auto* entry = menu->findChild<QAction*>(place.section('/', 1));
            if (!entry)
                for (QMenu* sub : menu->findChildren<QMenu*>())
                    if ((entry = sub->findChild<QAction*>(place.section('/', 1)))) break;
            QVERIFY(entry);
            QCOMPARE(drawnTitle(entry->text()), expected);
        } else if (auto* button = rig.console->findChild<QAbstractButton*>(place)) {
            QCOMPARE(drawnTitle(button->text()), expected);
        } else {
            auto* label = rig.find<QLabel>(place);
            QVERIFY(label);
            QCOMPARE(drawnLabel(*label), expected);
        }
    }
};

QTEST_MAIN(TypedTextTest)
#include "tst_typed_text.moc"
