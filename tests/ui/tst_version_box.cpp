// SPDX-License-Identifier: MIT

#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/version_box.h"

#include <QTest>

using veldrin::ui::HostFacts;

// Registering HostFacts as a metatype lets it be a column type in the data table below.
Q_DECLARE_METATYPE(HostFacts)

namespace {

// Kept 64-bit, so a product such as 10 * 1000 * MiB * 1000 is computed in 64 bits, not in int.
constexpr std::uint64_t MiB = 1024 * 1024;

} // namespace

class TestVersionBox : public QObject {
    Q_OBJECT
private slots:
    void text_data() {
        QTest::addColumn<HostFacts>("facts");
        QTest::addColumn<QString>("body"); // everything after the empty line

        // With 512 MiB total and 1000 free, the used share is 99.9998 %, shown as 99 %. With 8000
        // paging and 2890 free, 5110/8000 is 63.875 %, shown as 63 %.
        HostFacts full{QStringLiteral("kobo"), QStringLiteral("aiko"), 512 * MiB, 1000, 8000, 2890};
        QTest::newRow("names, 512 MiB grouped")
            << full
            << "コンピュータ名 : kobo\r\nユーザー名 : aiko\r\n全物理メモリ : 536,870,912Byte\r\n"
               "空き物理メモリ : 1,000Byte\r\nメモリ使用率 : 99%\r\n全仮想メモリ : 8,000Byte\r\n"
               "空き仮想メモリ : 2,890Byte\r\n仮想ﾒﾓﾘ使用率 : 63%";

        // A missing user name drops its whole line. With 1000 total and 361 free, 639/1000 is 63.9
        // %, which gives 63, so percentages are truncated rather than rounded.
        HostFacts noUser{QStringLiteral("kobo"), std::nullopt, 1000, 361, 1000, 1000};
        QTest::newRow("user unreadable, 63.9 % as 63")
            << noUser
            << "コンピュータ名 : kobo\r\n全物理メモリ : 1,000Byte\r\n空き物理メモリ : 361Byte\r\n"
               "メモリ使用率 : 63%\r\n全仮想メモリ : 1,000Byte\r\n空き仮想メモリ : 1,000Byte\r\n"
               "仮想ﾒﾓﾘ使用率 : 0%";

        // Above the 32-bit range, an exact 70 % that floating point would make 69, and no paging at all.
        HostFacts large{std::nullopt, std::nullopt, 10 * 1000 * MiB * 1000, 3 * 1000 * MiB * 1000, 0, 0};
        // With no names at all, both name lines vanish, and zero paging totals give 0 % rather
        // than a division by zero.
        QTest::newRow("64-bit counts, zero totals")
            << large
            << "全物理メモリ : 10,485,760,000,000Byte\r\n空き物理メモリ : 3,145,728,000,000Byte\r\n"
               "メモリ使用率 : 70%\r\n全仮想メモリ : 0Byte\r\n空き仮想メモリ : 0Byte\r\n仮想ﾒﾓﾘ使用率 : 0%";
    }
    void text() {
        QFETCH(HostFacts, facts);
        QFETCH(QString, body);
        const QString text = veldrin::ui::versionText(facts);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("VELDRIN Version 1.25  (Rev:3)"));
        QVERIFY(!lines.value(1).isEmpty());
        QCOMPARE(lines.value(2), QString());
        QCOMPARE(lines.mid(3).join(QStringLiteral("\r\n")), body);
        // Equal counts mean every line feed belongs to a CR LF pair.
        QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
    }

    // These are the real machine's figures, so only their relations can be checked. A zero paging
    // total still passes.
    void hostFacts() {
        const HostFacts facts = veldrin::ui::readHostFacts();
        QVERIFY(facts.totalPhysical > 0);
        QVERIFY(facts.availablePhysical <= facts.totalPhysical);
        QVERIFY(facts.availablePaging <= facts.totalPaging);
    }

    // A build tree has no installed README beside its programs: the menu says where the page is
    // instead of opening nothing.
    void homePageOutsideAnInstallation() {
        // The script records the boxes shown while it exists, so the box from openHomePage can be
        // inspected without a user.
        veldrin::ui::MessageBoxScript boxes;
        veldrin::ui::openHomePage(nullptr);
        QCOMPARE(int(boxes.boxes().size()), 1);
        const QString text = boxes.boxes()[0].request.text;
        QVERIFY2(text.count(QStringLiteral("/share/doc/veldrin/README.md")) == 2, qPrintable(text));
        // The parent of the test binary's folder, e.g. /build/tests becomes /build, must appear in
        // the message.
        QVERIFY2(text.contains(QCoreApplication::applicationDirPath().section(u'/', 0, -2)),
                 qPrintable(text));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVersionBox)
#include "tst_version_box.moc"
