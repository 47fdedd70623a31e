// TSortedVarlistVo: bisection over the sorted values.
#include "memtable/SortedVarlistVo.h"

#include "memtable/MTIndexesVo.h"
#include "platform/core/Exceptions.h"

namespace vorlane {

bool TSortedVarlistVo::FindKeyValueIndex(const Variant& Value, int& Index) const
{
    int Lo = 0;
    int Hi = Count();
    // The range from Lo up to but excluding Hi is still undecided: items before Lo are less than
    // Value, items from Hi on are not. Searching 3 in 1, 3, 3, 5 sets Hi to 2, then 1, then Lo to
    // 1, the first of the equal items.
    while (Lo < Hi) {
        const int Mid = Lo + (Hi - Lo) / 2;
        const TVariantRelationship R = CompareKeyValuesVo(Items(Mid)->Value, Value);
        if (R == vrNotEqual)
            throw Exception(QStringLiteral("TSortedVarlistVo.FindKeyValueIndex: values is not comparable."));
        if (R == vrLessThan) {
            Lo = Mid + 1;
        } else {
            Hi = Mid;
        }
    }
    Index = Lo;
    return Lo < Count() && CompareKeyValuesVo(Items(Lo)->Value, Value) == vrEqual;
}

int TSortedVarlistVo::AddValue(const Variant& Value)
{
    int Index = 0;
    // The answer is ignored because duplicates are allowed. A value that cannot be compared raises
    // here, before an item is created, so the list stays unchanged.
    FindKeyValueIndex(Value, Index);
    // After the equal ones, so equal values keep their insertion order.
    while (Index < Count() && CompareKeyValuesVo(Items(Index)->Value, Value) == vrEqual)
        ++Index;
    Insert(Index, new TSortedVarItemVo(Value));
    return Index;
}

bool TSortedVarlistVo::Contains(const Variant& Value) const
{
    int Index = 0;
    return FindKeyValueIndex(Value, Index);
}

} // namespace vorlane
