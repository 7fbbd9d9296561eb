// IPv4 addresses as the program stores and compares them (three digits per part), the
// computer's own name and address, and web page text cleaned of entities and tags.
#pragma once

#include <QString>

// "192.168.1.10" -> "192.168.001.010". Parts are taken before the first three dots (a missing
// one reads as 0) and the rest; a part that is not a number reads as 0. All zeros gives an
// empty text. A part outside 0..255 is no address: the input comes back unchanged.
QString Formatear_IP(const QString& IP);
// "192.168.001.010" -> "192.168.1.10": every part without leading zeros (not a number: 0), a
// dot at the end adds nothing. A part outside 0..255 gives the input back unchanged.
QString Normalizar_IP(const QString& IP);
// The computer's host name and its first address that is not a loopback one (a Debian host
// name resolves to 127.0.1.1 first), in the three-digit form; IP stays empty when the computer
// has no such address. False with Error set when the host name cannot be read.
bool Nombre_IP_Equipo(QString& Nombre, QString& IP, QString& Error);
// Web page text made readable: "&amp;" becomes "&", "&nbsp;" a line break; links, table
// cells, pictures and tables lose their tags; any other tag of at most 7 characters ("<b>",
// "</td>") goes with its closing form wherever it occurs. A tag left open never stalls it.
QString Limpiar_Html(const QString& Texto);
