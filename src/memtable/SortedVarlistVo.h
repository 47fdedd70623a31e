#pragma once
// TSortedVarlistVo: an owning list of values kept in ascending order under the index key
// comparison (Null first, arrays element by element). A memory table uses it to remember the
// master values whose detail records it has already fetched.
// Invariants: items are always sorted; Add inserts at the search position, so equal values stay
// in insertion order; searching with a value that does not compare with a key raises.
#include "common/VorlaneVCLCore.h"
#include "platform/core/Variant.h"

namespace vorlane {

class TSortedVarItemVo
{
public:
    explicit TSortedVarItemVo(const Variant& AValue) : Value(AValue) { }
    Variant Value;
};

class TSortedVarlistVo : public TObjectListVo<TSortedVarItemVo>
{
public:
    TSortedVarlistVo() : TObjectListVo<TSortedVarItemVo>(true) { }

    //! The first position whose value is not less than Value, and whether it equals Value.
    //! Raises "TSortedVarlistVo.FindKeyValueIndex: values is not comparable.".
    bool FindKeyValueIndex(const Variant& Value, int& Index) const;
    //! Inserts Value at its search position; answers the position.
    int AddValue(const Variant& Value);
    bool Contains(const Variant& Value) const;
};

} // namespace vorlane
