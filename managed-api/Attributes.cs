using System;

namespace VarurIzorov
{
    // Names up to three component types a script needs on its game object; they are added with it.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class RequireComponent : Attribute
    {
        public Type firstType;
        public Type secondType;
        public Type thirdType;

        public RequireComponent(Type requiredComponent) { firstType = requiredComponent; }

        public RequireComponent(Type requiredComponent, Type requiredComponent2)
        {
            firstType = requiredComponent;
            secondType = requiredComponent2;
        }

        public RequireComponent(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
        {
            firstType = requiredComponent;
            secondType = requiredComponent2;
            thirdType = requiredComponent3;
        }
    }

    // An OnRenderImage that runs after the opaque objects, before the transparent ones.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }

    // An OnRenderImage that reads a high-dynamic-range image and writes a low-dynamic-range one.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }

    // The script runs in the editor too.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class ExecuteInEditMode : Attribute
    {
    }

    [AttributeUsage(AttributeTargets.Class)]
    public sealed class AddComponentMenu : Attribute
    {
        readonly string m_AddComponentMenu;

        public AddComponentMenu(string menuName) { m_AddComponentMenu = menuName; }

        public string componentMenu
        {
            get {
                return m_AddComponentMenu;
            }
        }
    }

    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ContextMenu : Attribute
    {
        readonly string m_ItemName;

        public ContextMenu(string name) { m_ItemName = name; }

        public string menuItem
        {
            get {
                return m_ItemName;
            }
        }
    }

    // The engine finds the next three by name when it decides which script fields it stores.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class HideInInspector : Attribute
    {
    }

    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeField : Attribute
    {
    }

    [AttributeUsage(AttributeTargets.Class)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
