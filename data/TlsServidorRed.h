// How both programs ask the multi-user server for TLS: the group [Servidor] of the program
// folder's "ColeccionesTevo_fabricante.ini" (the administration program lives in the same folder
// and reads the same file). ModoSsl is libpq's sslmode, CertificadoRaiz the root certificate file
// that verify-ca and verify-full check the server's certificate against, and TlsObligatorio what
// the server's setup found: that the server takes its users' connections only with TLS. The mode
// is decided here, on the client, before a byte reaches the network: nothing a relay between the
// program and its server answers can lower it.
#pragma once

#include <QString>

// The settings file, in the program folder.
QString Fichero_Tls_Servidor();

// The mode the connection asks for. Modo: ModoSsl as written (empty when absent); a text that is
// no sslmode is handed back as written, so that the connection refuses it by name rather than
// quietly take another. Without a mode: "verify-full" when a root certificate is set, else
// "prefer". When the setup required TLS (Tls_Obligatorio), never less than "require": a mode that
// would go on in clear (disable, allow, prefer) becomes "require".
QString Modo_Ssl_Efectivo(const QString& Modo, const QString& Certificado_Raiz, bool Tls_Obligatorio);

// Reads the program folder's settings into the session's mode and root certificate
// (Modo_Ssl_Efectivo of what is written there; "prefer" and none when there is no file).
void Leer_Ssl_Configurado(QString& Modo, QString& Certificado_Raiz);

// Written by the server's setup into the maker's settings of the program folder it was given:
// whether the server it prepared takes its users' connections with TLS only. Only that one line
// of the file changes (its comments and other settings stay); the file is made when there is
// none. Throws tExcepcion (EErrorEntradaSalida) when it cannot be written.
void Anotar_Tls_Obligatorio(const QString& Carpeta_Programa, bool Obligatorio);
