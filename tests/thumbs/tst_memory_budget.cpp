// SPDX-License-Identifier: MIT
// Who waits for whom in the pictures' memory budget: pictures within the budget share it, and those
// that only decode whole share the larger limit among themselves, never beside the others.
#include "thumbs/memory_budget.h"

#include <QTest>

#include <chrono>
#include <future>

using namespace veldrin;

class TestMemoryBudget : public QObject {
    Q_OBJECT
private slots:
    void waitsForTheRightOnes_data() {
        QTest::addColumn<qint64>("heldMb");
        QTest::addColumn<qint64>("askedMb");
        QTest::addColumn<bool>("waits");
        // The budget holds 32 MB; larger reservations are pictures decoded whole.
        QTest::newRow("small beside small") << qint64(10) << qint64(10) << false;
        QTest::newRow("small past the budget") << qint64(30) << qint64(10) << true;
        QTest::newRow("whole beside whole, within the limit") << qint64(400) << qint64(400) << false;
        QTest::newRow("whole past the shared limit") << qint64(700) << qint64(400) << true;
        QTest::newRow("small beside whole") << qint64(400) << qint64(1) << true;
        QTest::newRow("whole beside small") << qint64(1) << qint64(400) << true;
    }
    void waitsForTheRightOnes() {
        QFETCH(qint64, heldMb);
        QFETCH(qint64, askedMb);
        QFETCH(bool, waits);
        MemoryBudget budget(32 << 20);
        auto held = budget.reserve(heldMb << 20, QStringLiteral("held"), true);
        auto asked = std::async(std::launch::async, [&] {
            return budget.reserve(askedMb << 20, QStringLiteral("asked"), true).bytes();
        });
        using namespace std::chrono_literals;
        QCOMPARE(asked.wait_for(waits ? 200ms : 10s) == std::future_status::timeout, waits);
        held = MemoryBudget::Reservation(); // whoever waited goes on once it is released
        QCOMPARE(asked.get(), askedMb << 20);
    }
};

QTEST_GUILESS_MAIN(TestMemoryBudget)
#include "tst_memory_budget.moc"
