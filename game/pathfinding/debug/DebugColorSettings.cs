using VarurIzorov;

namespace Pathfinding
{
    // The colours of the graphs' gizmos. The engine owns one and copies it into the statics at set-up,
    // so that graph and node code reach the colours without a reference to the engine.
    public class DebugColorSettings
    {
        public Color[] areaPalette;
        public Color nodeColor = new Color(1f, 1f, 1f, 0.9f);
        public Color unwalkableNodeColor = new Color(1f, 0f, 0f, 0.5f);
        public Color spareColor = new Color(0.29f, 0.454f, 0.741f, 0.9f);
        public Color gradientLowColor = new Color(0f, 1f, 0f, 0.5f);
        public Color gradientHighColor = new Color(1f, 0f, 0f, 0.5f);
        public Color meshEdgeColor = new Color(0f, 0f, 0f, 0.5f);
        public Color meshFillColor = new Color(0.125f, 0.686f, 0f, 0.19f);

        public static Color[] AreaPalette;
        public static Color NodeColor = new Color(1f, 1f, 1f, 0.9f);
        public static Color UnwalkableNodeColor = new Color(1f, 0f, 0f, 0.5f);
        public static Color SpareColor = new Color(0.29f, 0.454f, 0.741f, 0.9f);
        public static Color GradientLowColor = new Color(0f, 1f, 0f, 0.5f);
        public static Color GradientHighColor = new Color(1f, 0f, 0f, 0.5f);
        public static Color MeshEdgeColor = new Color(0f, 0f, 0f, 0.5f);
        // Before the first copy the fill is the edge colour.
        public static Color MeshFillColor = new Color(0f, 0f, 0f, 0.5f);

        public void ApplyToStatics()
        {
            AreaPalette = areaPalette;
            NodeColor = nodeColor;
            UnwalkableNodeColor = unwalkableNodeColor;
            SpareColor = spareColor;
            GradientLowColor = gradientLowColor;
            GradientHighColor = gradientHighColor;
            MeshEdgeColor = meshEdgeColor;
            MeshFillColor = meshFillColor;
        }

        // The palette's colour of an area, else one made from the area's number.
        public static Color AreaColorOf(int area)
        {
            if (AreaPalette != null && area >= 0 && area < AreaPalette.Length)
                return AreaPalette[area];
            return PathMath.SmallIntegerColor(area, 1f);
        }
    }
}
