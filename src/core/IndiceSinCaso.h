// A hash index over the names of a list (any CLst whose elements have a `Nombre`), matched
// ignoring ASCII case, so that finding a section or a key costs the same in a list of ten
// entries or of a million. The index holds positions only and always compares against the
// names in the list itself, so it never keeps a pointer into an element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GeneralFuntions.h"

class CIndiceSinCaso {
public:
    CIndiceSinCaso() = default;
    // A copy starts empty: it must index its own list.
    CIndiceSinCaso(const CIndiceSinCaso&) {}
    CIndiceSinCaso& operator=(const CIndiceSinCaso&) {
        Clear();
        return *this;
    }

    // The look-ups (Find) answered by every index and the slots that look-ups and insertions
    // visited, so that tests can check that a look-up costs the same however many names there
    // are. Counted only in builds with assertions: elsewhere a look-up pays nothing for it.
    struct STrabajo {
        unsigned long long Busquedas;
        unsigned long long Sondeos;
    };
    static inline STrabajo Trabajo{};

    // Whether the index covers exactly the first `count` entries of its list; a list that grew
    // or shrank behind the index's back must be indexed again.
    bool Covers(int count) const { return Indexed == count; }
    void Clear() {
        Slots.clear();
        Used = 0;
        Indexed = -1;
    }

    // Indexes every entry of the list; the first position of a name wins.
    template <class T>
    void Rebuild(const CLst<T>& list) {
        Clear();
        Indexed = 0;
        for (int i = 0; i < list.Count; i++)
            if (list.Is(i)) Place(list, list[i].Nombre.c_str(), i, false);
        Indexed = list.Count;
    }

    // Position of the name, or -1.
    template <class T>
    int Find(const CLst<T>& list, const char* name) const {
        Contar(Trabajo.Busquedas);
        if (!name || Slots.empty()) return -1;
        const uint32_t hash = Hash(name);
        for (size_t s = hash & (Slots.size() - 1);; s = (s + 1) & (Slots.size() - 1)) {
            Contar(Trabajo.Sondeos);
            const Slot& slot = Slots[s];
            if (slot.Index < 0) return -1;
            if (slot.Hash == hash && Same(list[slot.Index].Nombre.c_str(), name)) return slot.Index;
        }
    }

    // The entry just appended at `index` (the list's last) now answers for its name; gives the
    // position the name had before, or -1.
    template <class T>
    int Append(const CLst<T>& list, int index) {
        int old = Place(list, list[index].Nombre.c_str(), index, true);
        Indexed = list.Count;
        return old;
    }

private:
    struct Slot {
        uint32_t Hash;
        int32_t Index;  // -1: empty
    };
    std::vector<Slot> Slots;  // open addressing, size a power of two, at most half full
    size_t Used = 0;
    int Indexed = -1;

#ifdef NDEBUG
    static void Contar(unsigned long long&) {}
#else
    static void Contar(unsigned long long& contador) { contador++; }
#endif
    static unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; }
    static uint32_t Hash(const char* name) {
        uint32_t hash = 2166136261u;  // FNV-1a
        for (const unsigned char* p = (const unsigned char*)name; *p; p++) hash = (hash ^ Lower(*p)) * 16777619u;
        // FNV's low bits depend only on the low bits of the characters, and the table is
        // addressed by its low bits: mix the high bits down (the murmur3 finaliser).
        hash ^= hash >> 16;
        hash *= 0x85ebca6bu;
        hash ^= hash >> 13;
        hash *= 0xc2b2ae35u;
        hash ^= hash >> 16;
        return hash;
    }
    static bool Same(const char* a, const char* b) {
        for (; *a && Lower((unsigned char)*a) == Lower((unsigned char)*b); a++, b++) {}
        return Lower((unsigned char)*a) == Lower((unsigned char)*b);
    }

    // Inserts the name at index; an existing entry is repointed when `replace`, else kept.
    template <class T>
    int Place(const CLst<T>& list, const char* name, int index, bool replace) {
        if ((Used + 1) * 2 > Slots.size()) Grow();
        const uint32_t hash = Hash(name);
        for (size_t s = hash & (Slots.size() - 1);; s = (s + 1) & (Slots.size() - 1)) {
            Contar(Trabajo.Sondeos);
            Slot& slot = Slots[s];
            if (slot.Index < 0) {
                slot = {hash, index};
                Used++;
                return -1;
            }
            if (slot.Hash == hash && Same(list[slot.Index].Nombre.c_str(), name)) {
                int old = slot.Index;
                if (replace) slot.Index = index;
                return old;
            }
        }
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(Slots);
        Slots.assign(old.empty() ? 16 : old.size() * 2, Slot{0, -1});
        for (const Slot& slot : old) {
            if (slot.Index < 0) continue;
            size_t s = slot.Hash & (Slots.size() - 1);
            while (Slots[s].Index >= 0) s = (s + 1) & (Slots.size() - 1);
            Slots[s] = slot;
        }
    }
};
