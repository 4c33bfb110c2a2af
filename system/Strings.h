#pragma once
// A list of texts, as the list box offers its rows. Readers that fill a list
// (the catalogue reader) see only this, so a test can hand them a TStringList.

#include <string>
#include <vector>

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& S) = 0;
    virtual int Count() const = 0;
    // Raises EListError for an index the list does not have.
    virtual std::string Get(int Index) const = 0;
};

class TStringList : public TStrings {
public:
    void Clear() override { Items.clear(); }
    void Add(const std::string& S) override { Items.push_back(S); }
    int Count() const override { return static_cast<int>(Items.size()); }
    std::string Get(int Index) const override;

    std::vector<std::string> Items;
};
