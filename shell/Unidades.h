// The drive that holds a path: its type (a USB disk counts as removable), volume label and
// serial number, read from the Linux block-device tree (/dev/disk/by-uuid, /dev/disk/by-label,
// /sys/block). The serial number is taken from the file system's UUID: FAT's "1A2B-3C4D" as it
// stands, NTFS's 64-bit number by its low 32 bits (as Windows shows it), any other UUID by its
// first 32 bits; its text is "1A2B-3C4D".
#pragma once

#include <QString>
#include <cstdint>

// Drive types in the Windows numbering the stored data uses.
enum tTipoUnidad : int {
    tuDesconocida = 0,
    tuSinRaiz = 1,
    tuExtraible = 2,
    tuFija = 3,
    tuRemota = 4,
    tuCdRom = 5,
    tuRam = 6
};
constexpr int BUS_USB = 7;

// Tests point the device tree at a folder of their own ("<Raiz>/dev/...", "<Raiz>/sys/...").
void Usar_Raiz_Sistema(const QString& Raiz);

// The block device that holds Ruta ("/dev/sdb1"), empty when it cannot be found.
QString Dispositivo_De_Ruta(const QString& Ruta);

// Vendor, product and serial of the disk holding Dispositivo (a device path), its bus type in
// the Windows numbering (7 USB, 11 SATA, 17 NVMe, 1 SCSI, 12 SD, 0 unknown) and whether its
// media is removable. Error is empty on success and says what failed otherwise.
void Consultar_Unidad(const QString& Dispositivo, QString& Fabricante, QString& Producto, QString& Numero_Serie,
                      int& Tipo_Bus, bool& Extraible, QString& Error);
bool Es_Unidad_USB(const QString& Ruta);
// The type of the drive holding Ruta; tuDesconocida on any error.
int Tipo_Unidad(const QString& Ruta);
// The type from a mount's file-system type and device (a USB disk reported fixed is removable).
int Tipo_Unidad_Dispositivo(const QString& Tipo_Sistema_Ficheros, const QString& Dispositivo);

uint32_t Serie_Desde_Uuid(const QString& Uuid);
QString Texto_Numero_Serie(uint32_t Serie);
uint32_t Numero_Serie_Dispositivo(const QString& Dispositivo);
QString Etiqueta_Dispositivo(const QString& Dispositivo);
// The file system's UUID as udev names it under /dev/disk/by-uuid ("1A2B-3C4D" for FAT), empty
// when there is none.
QString Uuid_Dispositivo(const QString& Dispositivo);
// A system path as this unit reads it (below the tests' root when one is set).
QString Ruta_Sistema(const QString& Ruta);

// 0 when it cannot be read.
uint32_t Numero_Serie_Volumen(const QString& Ruta);
QString Numero_Serie_Volumen_Texto(const QString& Ruta);
// The label in lower case when Ruta starts with a lower-case letter, else in upper case.
QString Etiqueta_Volumen(const QString& Ruta);
// The label of removable, fixed, CD and RAM drives; empty for network and unknown drives (part
// of the volume identifier that storage-media records store).
QString Nombre_Volumen(const QString& Ruta);
