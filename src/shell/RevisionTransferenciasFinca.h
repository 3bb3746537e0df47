#pragma once

// After a farm opens: transfers to or from another farm file that a stop
// left half done are settled, asking the farmer where a choice is his.
namespace RevisionTransferenciasFinca {

void Ejecutar();

}  // namespace RevisionTransferenciasFinca
