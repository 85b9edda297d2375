// The engine's string, its list template and the small shared helpers every unit uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

// Broken invariants stop the program in every build type, naming the file, line and expression.
[[noreturn]] void EngineAssertFail(const char* expr, const char* file, int line);
#define ENGINE_ASSERT(expr) ((expr) ? (void)0 : EngineAssertFail(#expr, __FILE__, __LINE__))

char* MyStrDup(const char* str);
bool IsSpace(char c);
char* StrDupPath(const char* path);
char* StrDupComposeFileName(const char* path, const char* fileName);

// ---------------------------------------------------------------------------------------------
// CString: owns a malloc'ed, NUL-terminated text that is never null. Comparisons ignore ASCII case.
class CString {
public:
    char* szCadena;

    static int NumCreadas;
    static int NumEnMemoria;

    CString() : szCadena(MyStrDup("")) { Counted(); }
    CString(const char* text) : szCadena(MyStrDup(text ? text : "")) { Counted(); }
    CString(const std::string& text) : szCadena(MyStrDup(text.c_str())) { Counted(); }
    CString(const CString& other) : szCadena(nullptr) {
        ENGINE_ASSERT(other.szCadena);
        szCadena = MyStrDup(other.szCadena);
        Counted();
    }
    ~CString() {
        free(szCadena);
        szCadena = nullptr;
        --NumEnMemoria;
    }

    CString& operator=(const char* text) {
        // Copy first: the text may point into our own buffer.
        char* copy = MyStrDup(text ? text : "");
        free(szCadena);
        szCadena = copy;
        return *this;
    }
    CString& operator=(const CString& other) {
        ENGINE_ASSERT(other.szCadena);
        if (this != &other) *this = other.szCadena;
        return *this;
    }
    CString& operator=(const std::string& text) { return *this = text.c_str(); }

    // Read-only view; writers go through Buffer() on purpose.
    operator const char*() const { return Check(); }
    const char* c_str() const { return Check(); }
    char* Buffer() { return Check(); }
    std::string str() const { return std::string(Check()); }

    bool IsEmpty() const { return Check()[0] == '\0'; }
    int Length() const { return (int)strlen(Check()); }

    CString& Cat(const CString& str);
    CString& Cat(char c);
    CString GetPath() const;
    CString GetExtension() const;
    void BorraEspacios();

private:
    const char* Check() const {
        ENGINE_ASSERT(szCadena);
        return szCadena;
    }
    char* Check() {
        ENGINE_ASSERT(szCadena);
        return szCadena;
    }
    void Counted() {
        ENGINE_ASSERT(szCadena);
        ++NumCreadas;
        ++NumEnMemoria;
    }
};

int operator==(const CString& Str1, const CString& Str2);
int operator==(const CString& Str1, const char* text);
int operator==(const char* text, const CString& Str1);
int operator!=(const CString& Str1, const CString& Str2);
int operator!=(const CString& Str1, const char* text);
CString operator+(const CString& a, const CString& b);

CString ComposeFileName(CString Path, CString FileName);
CString ComposeFileName(CString Path, CString FileName, CString Extension);

// ---------------------------------------------------------------------------------------------
// Shared parsing helpers: bounded replacements for sscanf, used wherever stored files rely on
// scanf's number reading.

// Reads one integer the way scanf's %i does (leading blanks, sign, 0x hex, 0 octal, decimal) from
// text[pos..]; on success stores it in value, advances pos past it and returns true. Values beyond
// 32 bits are clamped.
bool ScanInt(const char* text, size_t& pos, long long& value);
// Whole-text convenience: the first integer of the text by %i rules, or fallback when none.
int ParseIntPrefix(const char* text, int fallback = 0);

// Splits "verb/arguments" at the first '/', skipping leading blanks of both; the arguments end at
// the first ']'. Without a '/', the whole text is the verb.
struct SCommand {
    std::string Verb;
    std::string Args;
    bool Is(const char* verb) const;  // verb compared ignoring ASCII case
};
SCommand SplitCommand(const char* text);

// Case-insensitive ASCII comparison helpers for std::string.
bool EqualsNoCase(const std::string& a, const char* b);
bool StartsWithNoCase(const char* text, const char* prefix);

// True for a bare file name: not empty, not ".", no '/', '\\' and no ".." (so never a name with
// "..tmp", the temporary names of saves).
bool IsBareFileName(const char* name);

// ---------------------------------------------------------------------------------------------
// CLst<T>: array of element pointers, optionally owning them (IndDestruir) and optionally keeping
// indexes stable by leaving holes on Delete (IndHuecos). Exactly Count + 1 slots after each change.
template <class T>
class CLst {
public:
    T** Lista;
    bool IndDestruir;
    bool IndHuecos;
    int Count;

    CLst(bool indDestruir = true, bool indHuecos = false)
        : Lista(nullptr), IndDestruir(indDestruir), IndHuecos(indHuecos), Count(0) {
        Lista = (T**)calloc(1, sizeof(T*));
        ENGINE_ASSERT(Lista);
    }
    CLst(const CLst<T>& other) : CLst(other.IndDestruir, other.IndHuecos) { AppendFrom(other); }
    ~CLst() {
        Clear();
        free(Lista);
    }

    CLst<T>& operator=(const CLst<T>& other) {
        if (this == &other) return *this;
        Clear();
        AppendFrom(other);
        return *this;
    }

    int Add(T* p) {
        int index = -1;
        if (IndHuecos) {
            for (int i = 0; i < Count; i++)
                if (!Lista[i]) {
                    index = i;
                    break;
                }
        }
        if (index < 0) index = Count++;
        Ajustar();
        Lista[index] = p;
        return index;
    }

    bool Delete(int i) {
        if (i < 0 || i >= Count) return false;
        // Detach before deleting, so an element whose destructor looks at the list never
        // finds itself there.
        T* element = Lista[i];
        Lista[i] = nullptr;
        if (IndHuecos) {
            if (i == Count - 1) Count--;
        } else {
            memmove(&Lista[i], &Lista[i + 1], sizeof(T*) * (size_t)(Count - i - 1));
            Count--;
        }
        Ajustar();
        if (element && IndDestruir) delete element;
        return true;
    }

    bool Delete(T* p) {
        ENGINE_ASSERT(!IndDestruir);
        for (int i = 0; i < Count; i++)
            if (Lista[i] == p) return Delete(i);
        return false;
    }

    void Clear() {
        if (Count == 0) return;  // an empty list keeps its block: clearing it again allocates nothing
        // Detach everything first: element destructors may reach back into this list.
        int count = Count;
        T** old = Lista;
        Lista = (T**)calloc(1, sizeof(T*));
        ENGINE_ASSERT(Lista);
        Capacidad = 1;
        Count = 0;
        if (IndDestruir)
            for (int i = 0; i < count; i++) delete old[i];
        free(old);
    }

    void Set(int index, T* p) {
        if (index < 0) return;
        ENGINE_ASSERT(IndDestruir || index < Count);
        while (index >= Count) Add(new T());
        T* old = Lista[index];
        Lista[index] = p;
        if (IndDestruir && old && old != p) delete old;
    }

    T& operator[](int i) const {
        ENGINE_ASSERT(i >= 0 && i < Count);
        ENGINE_ASSERT(Lista[i]);
        return *Lista[i];
    }

    bool Is(int i) const { return i >= 0 && i < Count && Lista[i] != nullptr; }

    void sort(int (*compare)(const T* const*, const T* const*)) {
        if (Count > 1)
            qsort(Lista, (size_t)Count, sizeof(T*), (int (*)(const void*, const void*))compare);
    }

    // Room for Count entries and the null after them. The block grows by doubling, so filling a
    // list costs linear time however the allocator places it.
    void Ajustar() {
        ENGINE_ASSERT(Lista);
        if (Count + 1 > Capacidad) {
            int wanted = Capacidad * 2 > Count + 1 ? Capacidad * 2 : Count + 1;
            T** grown = (T**)realloc(Lista, sizeof(T*) * (size_t)wanted);
            ENGINE_ASSERT(grown);
            Lista = grown;
            Capacidad = wanted;
        }
        Lista[Count] = nullptr;
    }

private:
    int Capacidad = 1;  // entries the block holds, the closing null included

    void AppendFrom(const CLst<T>& other) {
        for (int i = 0; i < other.Count; i++) {
            T* element = other.Lista[i];
            // Appended slot by slot (never into a hole): holes stay holes, only real elements
            // are copied.
            Count++;
            Ajustar();
            Lista[Count - 1] = element && IndDestruir ? Copia(*element) : element;
        }
    }

    // Lists of non-copyable elements (controllers) can still be copied when they do not own them.
    static T* Copia(const T& element) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return new T(element);
        } else {
            ENGINE_ASSERT(!"owning copy of a non-copyable element");
            return nullptr;
        }
    }
};
