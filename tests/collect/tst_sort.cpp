// SPDX-License-Identifier: MIT

#include "collect/sort.h"
#include "startup/settings.h"
#include "startup/vb_runtime.h"

#include <QRandomGenerator>
#include <QTest>

using namespace veldrin;

namespace {

// Splits each path at its last slash, and the folder keeps the slash. So "sub/a.jpg" gives
// ("sub/", "a.jpg"), and "c.jpg", where lastIndexOf returns -1, gives ("", "c.jpg").
FoundFileList filesFrom(const QStringList& paths) {
    FoundFileList list;
    for (const QString& p : paths) {
        const qsizetype slash = p.lastIndexOf(u'/');
        list.push_back({p.left(slash + 1), p.mid(slash + 1)});
    }
    return list;
}

QStringList pathsOf(const FoundFileList& list) {
    QStringList out;
    for (const FoundFile& f : list)
        out << f.SubFolder + f.FileName;
    return out;
}

// The classic recursive quicksort, key rebuilt at every comparison: the reference the sort must
// match element for element, equal keys included.
void referenceSort(FoundFileList& list, int first, int last, bool descending) {
    // Covers one-element and empty ranges, including last = -1 for an empty list.
    if (first >= last)
        return;
    // The key is the lower-cased folder, a blank, then the lower-cased name. For example,
    // "b/2.jpg" gives "b/ 2.jpg" and "b/c/1.jpg" gives "b/c/ 1.jpg". After "b/", the blank (0x20)
    // is below 'c', so a folder's own files come before its subfolders'.
    const auto key = [&](int i) {
        const FoundFile& f = list[static_cast<size_t>(i)];
        return f.SubFolder.toLower() + u' ' + f.FileName.toLower();
    };
    // Round-half-even of the midpoint. Range 0..3 gives 1.5, which rounds to 2, and range 1..4
    // gives 2.5, which also rounds to 2. The chosen element is swapped to first and becomes the
    // pivot.
    const int mid = static_cast<int>(roundHalfEven((first + last) / 2.0));
    std::swap(list[static_cast<size_t>(first)], list[static_cast<size_t>(mid)]);
    const QString pivot = key(first);
    // lastSmall marks the end of the elements that must precede the pivot. Keys equal to the pivot
    // stay to its right.
    int lastSmall = first;
    for (int i = first + 1; i <= last; ++i) {
        const QString k = key(i);
        // Case-sensitive comparison of UTF-16 code units, because the keys are already
        // lower-cased. The "by code unit" row relies on this.
        const int c = QStringView(k).compare(pivot);
        // Descending flips the test, so keys greater than the pivot move to the left side.
        if (descending ? c > 0 : c < 0) {
            ++lastSmall;
            std::swap(list[static_cast<size_t>(lastSmall)], list[static_cast<size_t>(i)]);
        }
    }
    // Puts the pivot in its final slot, and both recursive calls leave that slot out.
    std::swap(list[static_cast<size_t>(first)], list[static_cast<size_t>(lastSmall)]);
    referenceSort(list, first, lastSmall - 1, descending);
    referenceSort(list, lastSmall + 1, last, descending);
}

// SORTORDER "1" selects descending and "0" ascending. The whole list is sorted, with a last index
// of -1 for an empty list.
void sortAll(FoundFileList& list, bool descending) {
    Settings s = defaultSettings(QStringLiteral("/prog/"));
    s.SORTORDER = descending ? QStringLiteral("1") : QStringLiteral("0");
    RecordSettingsAccess settings(s);
    QuickSortFiles(list, 0, static_cast<int>(list.size()) - 1, settings);
}

} // namespace

class TestSort : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void equalKeysLandWhereTheClassicSortPutsThem();
    void matchesReferenceOnRandomLists_data();
    void matchesReferenceOnRandomLists();
    void partialRange();
    void manyEqualKeys();
};

void TestSort::order_data() {
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("single element") << QStringList{"x/b.jpg"} << false << QStringList{"x/b.jpg"};
    QTest::newRow("empty list") << QStringList{} << false << QStringList{};
    // Root keys begin with a blank, which is below any letter, so root files come first. Case is
    // ignored, so B.jpg falls between a.jpg and c.jpg.
    QTest::newRow("root files first, case ignored")
        << QStringList{"sub/a.jpg", "c.jpg", "B.jpg", "a.jpg"} << false
        << QStringList{"a.jpg", "B.jpg", "c.jpg", "sub/a.jpg"};
    // The exact reverse of the ascending row. This input happens to be in that order already.
    QTest::newRow("descending puts root files last")
        << QStringList{"sub/a.jpg", "c.jpg", "B.jpg", "a.jpg"} << true
        << QStringList{"sub/a.jpg", "c.jpg", "B.jpg", "a.jpg"};
    // Keys "a b/ 1", "a/ 2", "a_/ 3" and "ab/ 4" differ at their second unit: blank 0x20 < '/'
    // 0x2F < '_' 0x5F < 'b' 0x62.
    QTest::newRow("folder names around the separator")
        << QStringList{"a_/3.jpg", "a/2.jpg", "a b/1.jpg", "ab/4.jpg"} << false
        << QStringList{"a b/1.jpg", "a/2.jpg", "a_/3.jpg", "ab/4.jpg"};
    // Keys " x/ y.jpg" and " z.jpg" share the leading blank, and then 'x' is below 'z'.
    QTest::newRow("folder of a blank sorts before root files")
        << QStringList{"z.jpg", " x/y.jpg"} << false << QStringList{" x/y.jpg", "z.jpg"};
    // The root key " b.jpg" starts with a blank, below 'a', so it comes before "a/ z.jpg". "b/
    // 2.jpg" then precedes "b/c/ 1.jpg".
    QTest::newRow("nested folders") << QStringList{"b/c/1.jpg", "b/2.jpg", "b.jpg", "a/z.jpg"} << false
                                    << QStringList{"b.jpg", "a/z.jpg", "b/2.jpg", "b/c/1.jpg"};
    // Ｂ lower-cases to ｂ, and the keys then order by code: z 0x7A < あ 0x3042 < 写 0x5199 < ａ 0xFF41
    // < ｂ 0xFF42.
    QTest::newRow("full-width letters lower-cased, then by code")
        << QStringList{"Ｂ.jpg", "ａ.jpg", "写真.jpg", "あ.jpg", "z.jpg"} << false
        << QStringList{"z.jpg", "あ.jpg", "写真.jpg", "ａ.jpg", "Ｂ.jpg"};
    // U+1F600 is stored as a surrogate pair starting at 0xD83D, which is below 0xFF41, so it comes
    // first. Compared by code point, it would come last.
    QTest::newRow("by code unit, not by code point") << QStringList{"\U0001F600.jpg", "\uFF41.jpg"} << false
                                                     << QStringList{"\U0001F600.jpg", "\uFF41.jpg"};
}

void TestSort::order() {
    QFETCH(QStringList, input);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    FoundFileList list = filesFrom(input);
    sortAll(list, descending);
    QCOMPARE(pathsOf(list), expected);
}

void TestSort::equalKeysLandWhereTheClassicSortPutsThem() {
    // Worked by hand: the middle element (a.jpg) becomes the pivot and stays in front of A.jpg,
    // whereas a stable sort would keep A.jpg first.
    FoundFileList list = filesFrom({"A.jpg", "a.jpg", "b.jpg"});
    // The range is 0..2, so mid is 1. The swap gives a.jpg, A.jpg, b.jpg with a.jpg as pivot.
    // Neither A.jpg (an equal key) nor b.jpg is smaller, so lastSmall stays 0 and the order stays
    // a, A, b.
    sortAll(list, false);
    QCOMPARE(pathsOf(list), QStringList({"a.jpg", "A.jpg", "b.jpg"}));
}

void TestSort::matchesReferenceOnRandomLists_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<quint32>("seed");
    // Each size runs in both directions, each with a fixed seed of size*7, plus 1 when descending,
    // so any failure repeats exactly.
    for (int size : {2, 3, 7, 64, 1000}) {
        for (bool descending : {false, true})
            QTest::addRow("%d %s", size, descending ? "descending" : "ascending")
                << size << descending << quint32(size * 7 + descending);
    }
}

void TestSort::matchesReferenceOnRandomLists() {
    QFETCH(int, size);
    QFETCH(bool, descending);
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    // Few distinct letters and case variants, so that many keys are equal; and the characters whose
    // lower case is unusual: İ (two units), Σ, full-width Ａ, halves of surrogate pairs (as an
    // undecodable byte of a name, U+DCE9, is one) and a whole pair.
    const QString letters = QStringLiteral("aAbB_ ") + QChar(0x130) + QChar(0x3A3) + QChar(0xFF21) +
                            QChar(0xDCE9) + QChar(0xD83D) + QChar(0xDE00);
    // Two spellings of one folder, which give equal keys after lower-casing.
    const QStringList shared{QStringLiteral("x/"), QStringLiteral("X/")};
    FoundFileList list;
    for (int i = 0; i < size; ++i) {
        QString folder;
        // Kind 0, one time in four, puts the file in the root. Kind 1 uses a shared folder, and
        // kinds 2 and 3 a one-character folder.
        const int kind = rng.bounded(4);
        if (kind == 1)
            folder = shared[rng.bounded(2)]; // one text shared by many files, as the search gives
        else if (kind > 1)
            folder = QString(letters[rng.bounded(letters.size())]) + u'/';
        // The first character comes only from a, A, b and B, so equal keys are frequent. Half the
        // names get a second character drawn from the whole set.
        QString name = QString(letters[rng.bounded(4)]);
        if (rng.bounded(2) == 0)
            name += letters[rng.bounded(letters.size())];
        list.push_back({folder, name + QStringLiteral(".jpg")});
    }
    // Both sorts start from the same order. The sort is not stable, so where equal keys end up
    // depends on the starting order.
    FoundFileList expected = list;
    referenceSort(expected, 0, size - 1, descending);
    sortAll(list, descending);
    QCOMPARE(pathsOf(list), pathsOf(expected));
}

void TestSort::partialRange() {
    FoundFileList list = filesFrom({"d.jpg", "c.jpg", "b.jpg", "a.jpg"});
    Settings s = defaultSettings(QStringLiteral("/prog/"));
    RecordSettingsAccess settings(s);
    // Only indexes 1 and 2 are sorted, so c and b swap while d and a stay in place.
    QuickSortFiles(list, 1, 2, settings);
    QCOMPARE(pathsOf(list), QStringList({"d.jpg", "b.jpg", "c.jpg", "a.jpg"}));
    // A range with first greater than last leaves the list unchanged.
    QuickSortFiles(list, 2, 1, settings);
    QCOMPARE(pathsOf(list), QStringList({"d.jpg", "b.jpg", "c.jpg", "a.jpg"}));
}

void TestSort::manyEqualKeys() {
    // Every partition of equal keys is lopsided; the sort must still finish with the reference order.
    FoundFileList list;
    // The two spellings share the key " same.jpg". With all keys equal, none is smaller than the
    // pivot, so lastSmall stays at first and each level of referenceSort recurses on a range just
    // one shorter, about 3000 levels deep.
    for (int i = 0; i < 3000; ++i)
        list.push_back({QString(), i % 2 ? QStringLiteral("Same.jpg") : QStringLiteral("same.JPG")});
    FoundFileList expected = list;
    referenceSort(expected, 0, static_cast<int>(expected.size()) - 1, false);
    sortAll(list, false);
    QCOMPARE(pathsOf(list), pathsOf(expected));
}

QTEST_GUILESS_MAIN(TestSort)
#include "tst_sort.moc"
