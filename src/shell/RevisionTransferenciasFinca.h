#pragma once

// After a farm opens: transfers to or from another farm file that a stop
// left half done are settled, asking the farmer where the Parts ask.
namespace RevisionTransferenciasFinca {

void Ejecutar();

}  // namespace RevisionTransferenciasFinca
