// The ADO-shaped connection and its client-side recordsets.
#include "DbTestUtil.h"

#include "core/db/AdoConnection.h"

#include <gtest/gtest.h>

using namespace dbtest;
namespace err = db::err;

namespace {

std::shared_ptr<adodb::Connection> openAdo()
{
    return std::make_shared<adodb::Connection>(openFarm(makeFarm()));
}

qlonglong scalar(adodb::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.connection()->scalar(sql, params).toLongLong();
}

}  // namespace

TEST(Ado, GridEditsCommitPerRow)
{
    auto c = openAdo();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT IDPesaje, IDAnimal, Fecha, Peso FROM Pesajes ORDER BY IDPesaje"));
    ASSERT_EQ(rs->rowCount(), 3);
    ASSERT_EQ(rs->columnCount(), 4);
    EXPECT_EQ(rs->columnName(2), QStringLiteral("Fecha"));
    EXPECT_EQ(rs->columnType(2), db::ColumnType::DateTime);

    rs->setValue(0, 3, QStringLiteral("51.5"));
    EXPECT_TRUE(rs->isRowDirty(0));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 51.5")), 0);  // not yet
    rs->commitRow(0);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes WHERE Peso = 51.5")), 1);

    const int row = rs->insertRow();
    EXPECT_TRUE(rs->isRowNew(row));
    rs->setValue(row, 1, 2);
    rs->setValue(row, 2, QDate(2024, 3, 10));
    rs->setValue(row, 3, 83.0);
    EXPECT_DB_ERROR(rs->setValue(row, 2, QStringLiteral("ayer")), err::kConversion);
    rs->commitRow(row);
    EXPECT_FALSE(rs->isRowNew(row));
    EXPECT_EQ(rs->value(row, 0).toLongLong(), 4);  // the key the insert gave
    EXPECT_EQ(rs->value(row, 2).toDate(), QDate(2024, 3, 10));

    const int dropped = rs->insertRow();
    rs->setValue(dropped, 3, 1.0);
    rs->revertRow(dropped);
    EXPECT_EQ(rs->rowCount(), 4);

    rs->deleteRow(1);
    EXPECT_EQ(rs->rowCount(), 3);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Pesajes")), 3);
}

TEST(Ado, RecordsetSurfaceMovesClonesAndCommitsOnLeave)
{
    auto c = openAdo();
    auto rs = c->OpenRecordset(QStringLiteral("SELECT * FROM Notas ORDER BY Fecha"));
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    auto copy = rs->Clone();
    rs->setValue(QStringLiteral("Texto"), QStringLiteral("UNO"));
    EXPECT_EQ(rs->EditMode(), adodb::adEditInProgress);
    EXPECT_EQ(copy->value(QStringLiteral("texto")).toString(), QStringLiteral("UNO"));  // clones share the rows
    rs->MoveNext();  // leaving a changed row saves it, as ADO does
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM Notas WHERE Texto = 'UNO'")), 1);
    const qint64 mark = rs->Bookmark();
    rs->AddNew();
    rs->setValue(QStringLiteral("Texto"), QStringLiteral("tres"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(QStringLiteral("Texto")).toString(), QStringLiteral("dos"));
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_DB_ERROR(rs->value(QStringLiteral("Texto")), err::kNoCurrentRecord);
    EXPECT_DB_ERROR(rs->Fields(QStringLiteral("NoExiste")), err::kItemNotFound);
}

TEST(Ado, ExecuteAndCommandsRaiseEFail)
{
    auto c = openAdo();
    auto rs = c->Execute(QStringLiteral("SELECT Nombre FROM Animales WHERE Sexo = ? ORDER BY Nombre"), {-1});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_FALSE(rs->Supports());
    EXPECT_DB_ERROR(rs->AddNew(), 3251);

    qint64 n = -1;
    EXPECT_FALSE(c->Execute(QStringLiteral("UPDATE Animales SET Peso = 1 WHERE Sexo = ?"), {-1}, &n));
    EXPECT_EQ(n, 2);
    try {
        c->Execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre) VALUES (1, 'x')"));
        ADD_FAILURE();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, err::kAdoFailure);
        EXPECT_EQ(e.nativeNumber, err::kDuplicateKey);
    }

    c->connection()->executeScript(QStringLiteral("CREATE VIEW vw_DisponibleKardex AS SELECT * FROM Pesajes"));
    adodb::Command cmd;
    cmd.setActiveConnection(c);
    cmd.CommandText = QStringLiteral("vw_DisponibleKardex");
    EXPECT_EQ(cmd.Execute()->RecordCount(), 3);
    cmd.CommandText = QStringLiteral("SELECT * FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ?");
    cmd.CommandType = adodb::adCmdText;
    cmd.appendParameter(1);
    cmd.appendParameter(QDate(2024, 2, 1));
    EXPECT_EQ(cmd.Execute()->RecordCount(), 1);
    cmd.CommandText = QStringLiteral("no_existe");
    cmd.CommandType = adodb::adCmdStoredProc;
    cmd.Parameters.clear();
    EXPECT_DB_ERROR(cmd.Execute(), err::kAdoFailure);

    c->Close();
    EXPECT_EQ(c->State(), adodb::adStateClosed);
    EXPECT_DB_ERROR(rs->RecordCount(), err::kInvalidObject);
}
