/*
 * Fills the user grid from a query and opens the password window for the current row.
 * AlistarRejilla runs in two trapped stages: the query comes first, and a failure there leaves the
 * previous grid untouched; after it the columns are torn down, bound to CUsuario's rows and laid
 * out. A button click goes to DefinirContrasena, which passes on just the user name shown in the
 * row.
 */
#include "entry/CGridUsuarioKardex.h"

#include "core/AtraparErrores.h"
#include "core/CUsuario.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/grid/DataGrid.h"
#include "entry/frmConfirmarPassword.h"
#include "entry/frmDatos.h"

namespace {
const QString kClase = QStringLiteral("CGridUsuarioKardex");
}

void CGridUsuarioKardex::AlistarRejilla(QString&, const QVariantList&)
{
    std::shared_ptr<adodb::Recordset> rs;
    if (!AtraparErrores(QStringLiteral("IGrid_AlistarRejilla"), kClase, [&] {
            rs = FarmHandles::connection()->OpenRecordset(
                QStringLiteral("SELECT IDUsuario, Usuario, Nombre, 'Definir Contraseña' AS Contrasena, Modificado,"
                               " GuidUsuario FROM Usuario ORDER BY Usuario"));
        }, 1))
        return;
    m_g.ClearFields();
    // Columns of an earlier load go before binding, so the positions of Columna match the order of
    // the SELECT.
    while (m_g.Columns().Count() > 0)
        m_g.Columns().Remove(0);
    m_g.setDataSource(rs, std::make_shared<CUsuario::Filas>());
    m_clon = rs->Clone();
    AtraparErrores(QStringLiteral("IGrid_AlistarRejilla"), kClase, [&] {
        for (int c = kID; c <= kContrasena; ++c)
            m_g.Columns()[c].setHeadAlignment(dbgCenter);
        for (int c : {kID, kModificado, kGuid})
            m_g.Columns()[c].setVisible(false);
        const std::pair<int, QString> titulos[] = {{kUsuario, QStringLiteral("Usuario")},
                                                   {kNombre, QStringLiteral("Nombre")},
                                                   {kContrasena, QStringLiteral("Contraseña")}};
        for (const auto& [c, titulo] : titulos) {
            m_g.Columns()[c].setWidth(1500);
            m_g.Columns()[c].setCaption(titulo);
            m_g.Columns()[c].setAlignment(dbgLeft);
        }
        m_g.Columns()[kContrasena].setButton(true);
        // The layout is held before ReBind, which would otherwise rebuild the columns and lose the
        // widths and captions.
        m_g.HoldFields();
        m_g.ReBind();
    }, 1);
}

void CGridUsuarioKardex::ButtonClick(int)
{
    DefinirContrasena();
}

void CGridUsuarioKardex::DefinirContrasena()
{
    // Any row, stored or not: the window takes the name the row shows.
    frmConfirmarPassword ventana(&m_w);
    ventana.setUsuario(m_g.Columns()[kUsuario].Text());
    ventana.exec();
}
