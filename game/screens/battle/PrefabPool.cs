using System;
using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;

// One pool of instances of one prefab: free instances wait inactive on a stack, the last given back
// handed out first; every instance made stays listed so the pool can tell its own from strangers.
public class PrefabPool : IDropPool
{
    public readonly Transform prefab;
    readonly Stack<GameObject> freeObjects;
    readonly List<GameObject> allObjects;
    readonly Action<GameObject> onCreate;
    readonly bool activateRecursively;

    public PrefabPool(Transform prefab, uint count, Action<GameObject> onCreate, bool activateRecursively)
    {
        this.prefab = prefab;
        this.onCreate = onCreate;
        this.activateRecursively = activateRecursively;
        int capacity = (int)Math.Min(count, 1024u);
        freeObjects = count > 0 ? new Stack<GameObject>(capacity) : new Stack<GameObject>();
        allObjects = count > 0 ? new List<GameObject>(capacity) : new List<GameObject>();
        for (uint i = 0; i < count; i++)
            Spawn(Vector3.zero, Quaternion.identity);
        foreach (GameObject made in allObjects.ToArray())
            Despawn(made);
    }

    public Transform Prefab
    {
        get {
            return prefab;
        }
    }
    public int FreeCount
    {
        get {
            return freeObjects.Count;
        }
    }
    public int InUseCount
    {
        get {
            return allObjects.Count - freeObjects.Count;
        }
    }

    // Null when the prefab is gone.
    public GameObject Spawn(Vector3 position, Quaternion rotation)
    {
        if (freeObjects.Count == 0)
        {
            if (prefab == null)
                return null;
            var made = Object.Instantiate(prefab.gameObject, position, rotation) as GameObject;
            if (onCreate != null)
                onCreate(made);
            allObjects.Add(made);
            return made;
        }
        GameObject reused = freeObjects.Pop();
        SetActive(reused, true);
        reused.transform.position = position;
        reused.transform.rotation = rotation;
        return reused;
    }

    public bool Despawn(GameObject given)
    {
        if (given == null || !allObjects.Contains(given) || freeObjects.Contains(given))
            return false;
        freeObjects.Push(given);
        SetActive(given, false);
        return true;
    }

    public void DespawnAll()
    {
        foreach (GameObject made in allObjects.ToArray())
            if (made != null && made.active)
                Despawn(made);
    }

    public void ForEach(Action<GameObject> action, bool activeOnly)
    {
        foreach (GameObject made in allObjects.ToArray())
            if (made != null && (!activeOnly || made.active))
                action(made);
    }

    void SetActive(GameObject target, bool active)
    {
        if (activateRecursively)
            target.SetActiveRecursively(active);
        else
            target.active = active;
    }

    GameObject IDropPool.Take(Vector3 position, Quaternion rotation) { return Spawn(position, rotation); }
    bool IDropPool.GiveBack(GameObject item) { return Despawn(item); }
}
