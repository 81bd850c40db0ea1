/*
 * Checks that DatasetModel presents a Dataset as a Qt table model. Cell text follows each field's
 * display format, while a separate role gives the raw value. A post to one record arrives as a
 * dataChanged on that row, and loads made under disableControls are announced as one reset when
 * controls come back. A model detached by setDataset(nullptr), or by its dataset being deleted,
 * shows no rows and ignores later loads.
 */
#include "kit/data/Dataset.h"
#include "kit/data/DatasetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using kit::Dataset;
using kit::DatasetModel;
using kit::FieldType;

class TestDatasetModel : public QObject {
    Q_OBJECT
private slots:
    void showsDisplayTextRawValueAndAlignment();
    void followsPostsAndResets();
    void detachedModelIgnoresLoads();
};

namespace {
// Gives every test the same table of two records, a string and a float field, so the expected size
// is 2 rows by 2 columns.
void fill(Dataset& d) {
    d.addField("ADI", FieldType::String);
    d.addField("FIYAT", FieldType::Float);
    d.appendRecord({QStringLiteral("BUJİ"), 1234.5});
    d.appendRecord({QStringLiteral("KAYIŞ"), 7.0});
}
} // namespace

void TestDatasetModel::showsDisplayTextRawValueAndAlignment() {
    Dataset d;
    fill(d);
    d.fieldByName("FIYAT").setDisplayFormat("#,###,##0.00");
    DatasetModel m;
    // The tester is attached before setDataset, so it also checks the signals sent while the
    // dataset is being attached.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setDataset(&d);
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("FIYAT"));
    // The text comes from the field's display format, with dot grouping and comma decimals, while
    // RawValueRole gives back the stored double.
    QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("1.234,50"));
    QCOMPARE(m.index(0, 1).data(DatasetModel::RawValueRole).toDouble(), 1234.5);
    QCOMPARE(m.index(1, 0).data().toString(), QStringLiteral("KAYIŞ"));
    QVERIFY(m.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QVERIFY(m.index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
}

void TestDatasetModel::followsPostsAndResets() {
    Dataset d;
    fill(d);
    DatasetModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setDataset(&d);
    QSignalSpy changed(&m, &DatasetModel::dataChanged);
    QSignalSpy reset(&m, &DatasetModel::modelReset);
    // Record number 2 is the second record, which the model shows as row 1, as the dataChanged
    // check below expects.
    d.setRecNo(2);
    d.edit();
    d.setValue("ADI", QStringLiteral("V KAYIŞI"));
    d.post();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(m.index(1, 0).data().toString(), QStringLiteral("V KAYIŞI"));

    d.disableControls();
    d.appendRecord({QStringLiteral("RULMAN"), 3.0});
    QCOMPARE(m.rowCount(), 2); // nothing announced yet
    d.enableControls();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m.rowCount(), 3);
}

void TestDatasetModel::detachedModelIgnoresLoads() {
    // Allocated on the heap because it is deleted mid-test while the model still points at it.
    auto* d = new Dataset;
    fill(*d);
    DatasetModel m;
    m.setDataset(d);
    m.setDataset(nullptr);
    QCOMPARE(m.rowCount(), 0);
    QSignalSpy reset(&m, &DatasetModel::modelReset);
    d->appendRecord({QStringLiteral("X"), 1.0});
    QCOMPARE(reset.count(), 0);
    m.setDataset(d);
    QCOMPARE(m.rowCount(), 3);
    delete d; // a dataset going away detaches itself
    QCOMPARE(m.rowCount(), 0);
}

QTEST_MAIN(TestDatasetModel)
#include "tst_datasetmodel.moc"
