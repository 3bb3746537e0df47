#pragma once

#include <QString>

#include <functional>

// The expert system's addresses and the hand-over of an address to the
// desktop. The service's root is the setting SistemaExperto/DireccionRaiz
// (no built-in host): https, whose certificate is verified, or plain http
// to 127.0.0.1 only with SistemaExperto/PermitirHttpLocal (the tests'
// stand-in). SistemaExperto/ArchivoCertificados may name an authority file
// trusted besides the system's.
namespace basSistemaExperto {

inline constexpr char16_t kRutaApi[] = u"veskseapi/api/";
inline constexpr char16_t kRutaChat[] = u"VeskarolChat/public/login/";

// The root, ending in "/"; empty with the reason in `error` when it is
// missing, not a web address, or plain http where that is not allowed.
QString DireccionRaiz(QString* error);
QString DireccionApi(QString* error);
QString DireccionChat(QString* error);
QString ArchivoCertificados();
bool PermitirHttpLocal();

// Opens an address or a document outside the program. The program installs
// the desktop's opener; tests install one that records.
using Abridor = std::function<void(const QString&)>;
void InstalarAbridor(Abridor abridor);
bool HayAbridor();

// The chat's sign-in page followed by the credentials text as it is ("+",
// "/" and "=" unescaped, as the service reads them). The address carries
// the farm's credentials: it goes to the opener only, never to a log or a
// message.
void AbrirChat(const QString& credenciales);
// Whatever the text names, with the desktop's default handler; nothing is
// told when nothing opens it.
void AbrirDocumento(const QString& documento);

}  // namespace basSistemaExperto
