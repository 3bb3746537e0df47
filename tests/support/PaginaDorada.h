#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// Golden pages: a page a test produces, compared byte for byte with its
// stored file (tests/reports/golden, tests/listings/golden).
namespace paginadorada {

// Success when the file at `ruta` holds exactly `pagina`; the failure names
// the file and shows the first line that differs, with its number. With
// VESKAROL_REGENERAR_GOLDEN (or VESKAROL_GOLDEN_ESCRIBIR) set, the page is
// written to the file instead and nothing is compared.
::testing::AssertionResult Comparar(const QString& ruta, const QByteArray& pagina);
::testing::AssertionResult Comparar(const QString& ruta, const QString& pagina);

}  // namespace paginadorada
