using System;

namespace Pathfinding
{
    // A requester's tag masks: `searchTags` become each path's traversable tags, `spareTags` ride along.
    public class TagMaskPair
    {
        public int searchTags;
        public int spareTags;

        public TagMaskPair() {}

        public TagMaskPair(int search, int spare)
        {
            searchTags = search;
            spareTags = spare;
        }

        public TagMaskPair(object other)
        {
            var pair = (TagMaskPair)other;
            searchTags = pair.searchTags;
            spareTags = pair.spareTags;
        }

        public override string ToString()
        {
            return Convert.ToString(searchTags, 2) + " / " + Convert.ToString(spareTags, 2);
        }
    }
}
