// Definition files: CIniFile reads one (with its includes) into memory and answers lookups by
// section and key, ignoring case; COutputIniFile builds one in memory and writes it out.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "GeneralFuntions.h"
#include "IndiceSinCaso.h"
#include "MgrRecursos.h"

class CIniFile {
public:
    static constexpr int MAX_LINE = 999;          // bytes per read; longer lines are split
    static constexpr int MAX_INCLUDE_DEPTH = 16;  // deeper includes (and cycles) are ignored
    static constexpr int MAX_INCLUDED_FILES = 256;  // files one read may pull in through includes
    static constexpr int MAX_MEM_SIZE = 1 << 20;  // largest binary value ReadMem accepts

    class CSeccion;
    struct SIdent {
        CString Nombre;
        CString Valor;

        SIdent() = default;
        SIdent(const char* nombre, const char* valor) : Nombre(nombre), Valor(valor) {}

    private:
        friend class CSeccion;
        // The reading of one file (includes apart) that wrote the key, and its line there, for the
        // note on a key written twice. They fit in the block a key takes from the allocator anyway.
        unsigned Lectura = 0;
        int Linea = 0;
    };
    class CSeccion {
    public:
        CString Nombre;
        CLst<SIdent> Idents;
        int Find(const char* key) const;  // index of the key ignoring case, or -1

    private:
        friend class CIniFile;
        friend class CIniFileParser;
        mutable CIndiceSinCaso Indice;
        // During a read a redefined key leaves a hole where it stood; the holes are closed when
        // they outnumber the keys and when the read ends, so the list stays within twice the
        // distinct keys and no redefinition shifts it.
        int Huecos = 0;
        // The reading that headed the section last, and the line of that header.
        unsigned Lectura = 0;
        int LineaCabecera = 0;

        void ActualizarIndice() const;
        // Appends the key written by that reading at that line; the key of the same name defined
        // before is freed at once. Gives the line at which the same reading wrote it before, or 0.
        int Define(const char* key, const char* value, unsigned lectura, int linea);
        void QuitarHuecos();
    };

    CLst<CSeccion> Secciones;
    ETipoDeArchivo TipoArchivo;
    CString NombreArchivo;
    static CMgrRecursos* pMgrRecursos;

    // An empty reader; a non-null manager is registered for every later reader.
    explicit CIniFile(CMgrRecursos* mgr = nullptr);
    // Reads the file; a missing file leaves the reader empty.
    explicit CIniFile(const char* fileName, ETipoDeArchivo tipo = TIPO_RECURSO);
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Read the file into this object, merging with what is already there; false when the file
    // could not be opened.
    bool FileOpen(const char* fileName, ETipoDeArchivo tipo = TIPO_RECURSO);
    bool AddFile(const char* fileName, ETipoDeArchivo tipo = TIPO_RECURSO);
    void FileClose() {}

    // Lookups. When the key is missing the output keeps its text, so the caller puts the default
    // there first. A char buffer receives at most size - 1 characters.
    void ReadString(const char* section, const char* key, char* buffer, size_t size) const;
    template <size_t N>
    void ReadString(const char* section, const char* key, char (&buffer)[N]) const {
        ReadString(section, key, buffer, N);
    }
    void ReadString(const char* section, const char* key, CString& value) const;
    void ReadString(const char* section, const char* key, std::string& value) const;
    // The value, or the default when the key is missing.
    std::string GetString(const char* section, const char* key, const char* def = "") const;
    // The stored value, or null; valid while the reader lives.
    const char* FindValue(const char* section, const char* key) const;
    bool HasKey(const char* section, const char* key) const { return FindValue(section, key); }

    // Decimal, in the manner of strtol / strtod; the default when the key is missing.
    int ReadInteger(const char* section, const char* key, int def) const;
    float ReadFloat(const char* section, const char* key, float def) const;

    // Names by index (sections in order of first appearance, keys in definition order); null
    // (and an emptied buffer) past the end.
    char* GetSection(int index, char* buffer, size_t size) const;
    char* GetIdent(const char* section, int index, char* buffer, size_t size) const;
    const char* SectionName(int index) const;
    const char* IdentName(const char* section, int index) const;
    int NumSections() const { return Secciones.Count; }
    int NumIdents(const char* section) const;
    const CSeccion* FindSection(const char* section) const;

    // Full path of the file as the resource manager sees it; empty when it has none.
    CString GetFullFileName() const;

    // A binary value written by COutputIniFile::WriteMem: a zero-filled malloc block of size + 10
    // bytes the caller frees, or null (size 0 or less, or above MAX_MEM_SIZE).
    char* ReadMem(const char* section, const char* key, int& size) const;

    // Small integer naming this reader while it lives, for commands that must refer to an open
    // definition file. FromHandle gives null for an unknown number.
    int Handle() const { return Id; }
    static CIniFile* FromHandle(int handle);

private:
    friend class CIniFileParser;
    int Id;

    void Register();
    bool AddFileAt(const char* fileName, ETipoDeArchivo tipo, int depth, int& filesLeft);
    CSeccion* SeccionParaCabecera(const std::string& name);
    int IndiceSeccion(const char* name) const;
    mutable CIndiceSinCaso IndiceSecciones;
};

class COutputIniFile {
public:
    struct SIdent {
        CString Nombre;
        CString Valor;
    };
    class SSeccion {
    public:
        CString Nombre;
        CLst<SIdent> Idents;
        int Find(const char* key) const;  // index of the key ignoring case, or -1

    private:
        friend class COutputIniFile;
        mutable CIndiceSinCaso Indice;

        void Define(const std::string& key, const std::string& value);
    };

    CLst<SSeccion> Secciones;
    static CMgrRecursos* pMgrRecursos;

    explicit COutputIniFile(CMgrRecursos* mgr = nullptr);
    ~COutputIniFile();

    // Replaces the value of an existing key in place or appends the key. Values are stored as
    // they will read back: no line breaks, "[" written as "(", lines kept within 999 bytes.
    void WriteString(const char* section, const char* key, const char* value);
    void WriteInteger(const char* section, const char* key, int value);
    void WriteMem(const char* section, const char* key, const void* data, int size);

    // Writes the file through a temporary name in the same folder; true on success. The file
    // lands only inside the game folder: every step is resolved beneath it, and a link on the way
    // that leads out is refused. A failed write, or a name refused before it starts, leaves the
    // old file as it was and is logged with the file's name.
    bool Save(const char* fileName, ETipoDeArchivo tipo) const;
    // False, with the line Save gives, for a name that Save refuses before writing (a saved
    // file's name that CMgrRecursos::NombreDeGuardadoAdmitido refuses), so a caller can stop
    // before gathering the data.
    static bool NombreAdmitido(const char* fileName, ETipoDeArchivo tipo);
    void Clear();

    // Lookup in what has been written so far; null when missing.
    const char* FindValue(const char* section, const char* key) const;

private:
    // Like the reader's, so that a checkpoint of many variables costs each key one look-up
    // instead of a pass over its section.
    mutable CIndiceSinCaso IndiceSecciones;

    SSeccion* FindSection(const char* section) const;
    SSeccion* SeccionParaEscribir(const std::string& name);
    // The folder the file goes in, resolved beneath the game folder; its name there and as a
    // report shows it; the reason when there is none.
    CDescriptor Destino(const char* fileName, ETipoDeArchivo tipo, std::string& nombre, std::string& mostrado,
                        std::string& motivo) const;
    // The whole file as it is written.
    std::string Texto() const;
    // Logs the failed save of the file shown so; false.
    static bool Fallo(const std::string& mostrado, const std::string& motivo);
};
